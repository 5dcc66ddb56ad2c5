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
#include "skin/skinlist.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

using namespace tamberlo;
using namespace tamberlo::launcher;

namespace {

QByteArray listBytes(int lines) {
    QString text;
    for (int n = 1; n <= lines; ++n) {
        text += QStringLiteral("工具%1|0.35MB|2013年11月02日|http://127.0.0.1:8640/tools/c%2.exe")
                    .arg(n)
                    .arg(n, 2, 10, QLatin1Char('0'));
        if (n % 10 == 0)
            text += QStringLiteral("|运行前请关闭浏览器&以免丢失内容");
        text += QStringLiteral("\r\n");
    }
    return QStringEncoder("GBK").encode(text);
}

QByteArray bmp(QColor colour) {
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

size_t heapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QByteArray downloaded = bmp(Qt::green);
    const QByteArray absent = bmp(Qt::gray);
    QTemporaryDir toolDir; // an empty tool directory: every row "未下载"

    std::printf("%-8s %12s %12s %12s %12s %10s %12s\n", "lines", "worker ms", "ui ms", "total ms",
                "parse ms", "total/parse", "bytes/row");
    for (int lines : {10000, 100000}) {
        const QByteArray bytes = listBytes(lines);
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
