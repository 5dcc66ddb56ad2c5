// Answers of a hostile update server up to the fetch cap, parsed the way the
// launcher uses them: the update information (written as gjxgx.ini, then the
// keys the start-up and the main window read) and the two list files of the
// catalogue. Each time is set against a plain memchr line count over the
// same bytes, run side by side.
#include "common/files.h"
#include "common/gbk.h"
#include "common/inifile.h"
#include "common/listfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace tamberlo;

namespace {

constexpr qsizetype kCap = 16 * 1024 * 1024;

struct Input {
    const char* name;
    QByteArray bytes;
};

std::vector<Input> inputs() {
    const QByteArray head = toGbk(QStringLiteral("[版本]\r\n服务器最新版本="));
    QByteArray sections;
    for (int i = 0; i < 100000; ++i)
        sections += "[s" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
    QByteArray bigSections; // 100,000 sections filling the cap
    const QByteArray filler(kCap / 100000 - 40, 'v');
    for (int i = 0; i < 100000; ++i)
        bigSections += "[s" + QByteArray::number(i) + "]\r\nk=" + filler + "\r\n";
    QByteArray listLines;
    while (listLines.size() < kCap - 64)
        listLines +=
            toGbk(QStringLiteral("工具名称|1.5MB|2026-01-02|http://x.example/c.exe|注意&事项\r\n"));
    QByteArray gbkLine;
    while (gbkLine.size() < kCap - 2)
        gbkLine += toGbk(QStringLiteral("中"));
    return {
        {"one line of 16 MiB (ASCII)", QByteArray(kCap, 'a')},
        {"one value of 16 MiB", head + QByteArray(kCap - head.size(), 'b')},
        {"one line of 16 MiB (double-byte)", gbkLine},
        {"one line of 16 MiB of '='", QByteArray(kCap, '=')},
        {"one line of 16 MiB of '|'", QByteArray(kCap, '|')},
        {"16 MiB of empty lines", QByteArray(kCap, '\n').replace("\n\n", "\r\n")},
        {"100,000 sections (2 MB)", sections},
        {"100,000 sections (16 MiB)", bigSections},
        {"16 MiB of list lines", listLines},
    };
}

qsizetype memchrLines(const QByteArray& b) {
    qsizetype lines = 0;
    const char* p = b.constData();
    const char* end = p + b.size();
    while (const void* hit = std::memchr(p, '\n', size_t(end - p))) {
        ++lines;
        p = static_cast<const char*>(hit) + 1;
    }
    return lines;
}

double medianMs(int runs, const std::function<void()>& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath(QStringLiteral("gjxgx.ini"));
    std::printf("| answer | memchr line count | update information: write + 6 reads | "
                "ratio | list file parse | ratio |\n|---|---:|---:|---:|---:|---:|\n");
    volatile qsizetype sink = 0;
    for (const Input& in : inputs()) {
        double base = 0, startup = 0, list = 0;
        // Alternated so that a busy machine hits all three alike.
        std::vector<double> b, s, l;
        for (int r = 0; r < runs; ++r) {
            b.push_back(medianMs(1, [&] { sink = sink + memchrLines(in.bytes); }));
            s.push_back(medianMs(1, [&] {
                // What the start-up and the main window do with the answer.
                writeWholeFile(ini, in.bytes);
                const QString v = QStringLiteral("版本"), o = QStringLiteral("其他");
                const QString newest = QStringLiteral("服务器最新版本");
                sink = sink + readIniValue(ini, v, newest, QStringLiteral("v4.0.5")).size();
                sink = sink + readIniValue(ini, v, newest, QStringLiteral("v4.0.5")).size();
                sink = sink + readIniValue(ini, v, newest).size();
                sink = sink + readIniValue(ini, v, QStringLiteral("更新时间")).size();
                sink = sink + readIniValue(ini, o, QStringLiteral("反馈地址")).size();
                sink = sink + readIniValue(ini, v, QStringLiteral("手动下载地址")).size();
            }));
            l.push_back(medianMs(1, [&] { sink = sink + parseListFile(in.bytes).size(); }));
        }
        std::sort(b.begin(), b.end());
        std::sort(s.begin(), s.end());
        std::sort(l.begin(), l.end());
        base = b[b.size() / 2];
        startup = s[s.size() / 2];
        list = l[l.size() / 2];
        std::printf("| %s | %.2f ms | %.1f ms | %.0f | %.1f ms | %.0f |\n", in.name, base, startup,
                    startup / base, list, list / base);
        std::fflush(stdout);
    }
    return 0;
}
