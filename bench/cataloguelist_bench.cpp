// External-files list: from the bytes the server sent to the rows on the
// screen, for lists of 10,000 and 100,000 lines, against the bare parse of
// the same bytes (split into lines and fields, decoded) run side by side.
//   bench_cataloguelist [RUNS]
// Prints, per size, the median wall time of the worker's part (parse, row
// texts, tool files), of the user-interface thread's part (icon set, rows
// replaced, one paint) and of the bare parse, and the heap bytes per row that
// the shown list and its per-row data hold.

#include "common/listfile.h"
#include "launcher/catalogue/cataloguelists.h"
#include "launcher/catalogue/listfilling.h"
#include "listbenchdata.h"
#include "skin/skinlist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tamberlo;
using namespace tamberlo::launcher;
using tamberlo::bench::heapInUse;

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QByteArray downloaded = bench::bmpIcon(Qt::green);
    const QByteArray absent = bench::bmpIcon(Qt::gray);
    QTemporaryDir toolDir; // an empty tool directory: every row "未下载"

    std::printf("%-8s %12s %12s %12s %12s %10s %12s\n", "lines", "worker ms", "ui ms", "total ms",
                "parse ms", "total/parse", "bytes/row");
    for (int lines : {10000, 100000}) {
        const QByteArray bytes = bench::toolListBytes(lines, 10);
        std::vector<double> worker, ui, parse;
        size_t perRow = 0;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            // Baseline: the parse alone.
            t.start();
            const QList<QStringList> parsed = parseListFile(bytes);
            parse.push_back(t.nsecsElapsed() / 1e6);
            if (parsed.size() != lines)
                return 1;

            const size_t heapBefore = heapInUse();
            {
                SkinList list;
                list.resize(450, 322);
                t.start();
                const QSet<QString> present = fileNamesIn(toolDir.path());
                auto rows =
                    std::make_unique<ExternalFilesRows>(externalFilesRows(bytes, [&](int n) {
                        return present.contains(
                            QStringLiteral("c%1.exe").arg(n, 2, 10, QLatin1Char('0')));
                    }));
                worker.push_back(t.nsecsElapsed() / 1e6);

                t.start();
                fillExternalFilesList(list, *rows, downloaded, absent);
                list.setSelectedRow(lines / 2);
                QImage screen(list.size(), QImage::Format_ARGB32_Premultiplied);
                screen.fill(Qt::transparent);
                list.render(&screen);
                ui.push_back(t.nsecsElapsed() / 1e6);
                if (list.rowCount() != lines)
                    return 1;

                // What stays while the list is shown: its rows and icons, and
                // the per-row addresses and notices (the row texts live on in
                // the list; the prepared copy goes).
                QStringList addresses = rows->addresses;
                QStringList notices = rows->notices;
                rows.reset();
                if (r == 0)
                    perRow = (heapInUse() - heapBefore) / size_t(lines);
            }
        }
        const double w = median(worker), u = median(ui), p = median(parse);
        std::printf("%-8d %12.1f %12.1f %12.1f %12.1f %10.2f %12zu\n", lines, w, u, w + u, p,
                    (w + u) / p, perRow);
    }
    return 0;
}
