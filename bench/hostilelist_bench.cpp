// Hostile list files up to the 16 MiB fetch cap, from the server's bytes to
// the rows on the screen, and the repaints that follow as the pointer moves
// over the rows. Page 4 (the external-files list) and page 5 (the site list)
// are the catalogue's own lists at their own sizes; an ordinary list of 40
// lines runs side by side as the baseline.
//   bench_hostilelist [--benchmark_filter=...]
// Counters: "rows" shown, "heap_MB" held while the list is shown (rows, icon
// set and per-row data, measured with mallinfo2 after malloc_trim).

#include "launcher/catalogue/cataloguelists.h"
#include "launcher/catalogue/listfilling.h"
#include "listbenchdata.h"
#include "skin/skinlist.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tamberlo;
using namespace tamberlo::launcher;
using tamberlo::bench::heapInUse;

namespace {

constexpr qsizetype kCap = 16 * 1024 * 1024;

enum Input { Ordinary, OneLine, SixteenFields, LineEnds, ListLines, InputCount };

const char* const kInputNames[] = {
    "ordinary list of 40 lines (baseline)",
    "one line of 16 MiB",
    "16 fields of 1 MiB",
    "16 MiB of line ends",
    "16 MiB of list lines",
};

QByteArray inputBytes(Input input) {
    switch (input) {
    case Ordinary:
        return bench::toolListBytes(40, 0);
    case OneLine:
        return QByteArray(kCap, 'W'); // a wide glyph: the most pixels per character
    case SixteenFields: {
        QByteArray line;
        for (int f = 0; f < 16; ++f) {
            if (f)
                line += '|';
            line += QByteArray(1024 * 1024 - 1, char('A' + f));
        }
        return line;
    }
    case LineEnds:
        return QByteArray(kCap, '\n').replace("\n\n", "\r\n");
    case ListLines: {
        const QByteArray line =
            bench::gbk(QStringLiteral("工具名称|1.5MB|2026-01-02|http://x.example/c.exe\r\n"));
        QByteArray all;
        all.reserve(kCap);
        while (all.size() + line.size() <= kCap)
            all += line;
        return all;
    }
    default:
        return {};
    }
}

const QByteArray& bytesOf(Input input) {
    static std::unique_ptr<QByteArray> cache[InputCount];
    if (!cache[input])
        cache[input] = std::make_unique<QByteArray>(inputBytes(input));
    return *cache[input];
}

// A list as the catalogue makes it: page 4 or page 5.
std::unique_ptr<SkinList> makeList(bool sites) {
    auto list = std::make_unique<SkinList>();
    list->resize(450, 322);
    if (sites) {
        list->addColumn(QStringLiteral("网站名称"), 335);
        list->addColumn(QStringLiteral("收录时间"), 110);
    } else {
        list->addColumn(QString(), 445);
    }
    list->setBackgroundColour(0x78FFFFFF);
    return list;
}

// The rows of the answer shown: what the worker makes of the bytes, then the
// user-interface thread's one step (rows replaced, one paint).
struct Shown {
    std::unique_ptr<SkinList> list;
    QStringList perRow; // what the catalogue keeps beside the rows
};

Shown show(Input input, bool sites, QImage& screen) {
    static const QByteArray downloaded = bench::bmpIcon(Qt::green);
    static const QByteArray absent = bench::bmpIcon(Qt::gray);
    Shown s;
    s.list = makeList(sites);
    if (sites) {
        const SiteRows rows = siteRows(bytesOf(input));
        fillSiteList(*s.list, rows);
        s.perRow = rows.addresses;
    } else {
        const ExternalFilesRows rows = externalFilesRows(bytesOf(input), [](int) { return false; });
        fillExternalFilesList(*s.list, rows, downloaded, absent);
        s.perRow = rows.addresses + rows.notices;
    }
    s.list->render(&screen);
    return s;
}

void BM_BytesToRowsShown(benchmark::State& state) {
    const Input input = Input(state.range(0));
    const bool sites = state.range(1) != 0;
    state.SetLabel(std::string(kInputNames[input]) + (sites ? ", page 5" : ", page 4"));
    bytesOf(input);
    QImage screen(450, 322, QImage::Format_ARGB32_Premultiplied);
    size_t heap = 0;
    int rows = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        Shown s = show(input, sites, screen);
        state.PauseTiming();
        heap = heapInUse() - before;
        rows = s.list->rowCount();
        s = {};
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["heap_MB"] = double(heap) / (1024.0 * 1024.0);
}

// One hover move to the next row in view and one full repaint of the list,
// as the pointer travels down page 4 or 5.
void BM_RepaintWithHoverMove(benchmark::State& state) {
    const Input input = Input(state.range(0));
    const bool sites = state.range(1) != 0;
    state.SetLabel(std::string(kInputNames[input]) + (sites ? ", page 5" : ", page 4"));
    QImage screen(450, 322, QImage::Format_ARGB32_Premultiplied);
    Shown s = show(input, sites, screen);
    SkinList& list = *s.list;
    int inView = 0;
    while (inView < list.rowCount() && list.rect().contains(list.rowRect(inView + 1).center()))
        ++inView;
    int row = 0;
    for (auto _ : state) {
        row = inView ? row % inView + 1 : 0;
        const QPoint at = inView ? list.rowRect(row).center() : QPoint(10, 10);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&list, &move);
        list.render(&screen);
    }
    state.counters["rows_in_view"] = inView;
}

void inputsAndPages(benchmark::internal::Benchmark* b) {
    for (int input = 0; input < InputCount; ++input)
        for (int sites : {0, 1})
            b->Args({input, sites});
}

BENCHMARK(BM_BytesToRowsShown)
    ->Apply(inputsAndPages)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK(BM_RepaintWithHoverMove)
    ->Apply(inputsAndPages)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
