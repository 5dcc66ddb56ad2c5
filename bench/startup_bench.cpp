// Time from process start to the first paint of the window: Norvask (with
// the demo server on loopback) against a bare Qt window built in the same
// tree. Runs both alternately and prints the medians and their ratio.
//   bench_startup NORVASK BARE [RUNS]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace {

struct Run {
    double firstPaintMs = -1;
    double browserMs = -1; // Norvask only: the browser engine started
    QByteArray output;     // what the program printed, for a run that failed
};

bool alive(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

// Adds the children of every process in `pids` to it.
void addChildren(std::set<qint64>& pids) {
    for (bool grew = true; grew;) {
        grew = false;
        for (qint64 pid : std::set<qint64>(pids)) {
            const QString taskDir = QStringLiteral("/proc/%1/task").arg(pid);
            for (const QString& task : QDir(taskDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile f(taskDir + u'/' + task + QStringLiteral("/children"));
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                for (const QByteArray& c : f.readAll().split(' '))
                    if (!c.trimmed().isEmpty())
                        grew |= pids.insert(c.trimmed().toLongLong()).second;
            }
        }
    }
}

// Waits until the processes a program started (the launcher's browser
// program and the engine's processes) have ended too, so that no run shares
// the machine with what the one before left behind.
void waitForDescendants(std::set<qint64> pids) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        addChildren(pids);
        if (std::none_of(pids.begin(), pids.end(), alive))
            return;
        QThread::msleep(10);
    }
    std::fprintf(stderr, "processes left running after a run\n");
}

Run timeOne(const QString& program) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tamberlo.startup.info=true"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    p.setProcessChannelMode(QProcess::MergedChannels);
    Run r;
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    QByteArray err;
    while (t.elapsed() < 30000 && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(20);
        err += p.readAll();
        if (r.firstPaintMs < 0 && err.contains("first paint"))
            r.firstPaintMs = t.nsecsElapsed() / 1e6;
        if (r.browserMs < 0 && err.contains("browser started"))
            r.browserMs = t.nsecsElapsed() / 1e6;
        const bool wantsBrowser = program.endsWith(QLatin1String("Norvask.exe"));
        if (r.firstPaintMs >= 0 && (!wantsBrowser || r.browserMs >= 0))
            break;
    }
    std::set<qint64> started{p.processId()};
    addChildren(started);
    started.erase(p.processId());
    p.kill();
    p.waitForFinished(5000);
    waitForDescendants(started);
    if (r.firstPaintMs < 0)
        r.output = err + "\n(exit code " + QByteArray::number(p.exitCode()) + ", " +
                   (p.exitStatus() == QProcess::CrashExit ? "crashed" : "ended") + ")";
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_startup NORVASK BARE [RUNS]\n");
        return 2;
    }
    const QString norvask = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString bare = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 11;

    timeOne(bare); // warm the caches once for both
    timeOne(norvask);
    std::vector<double> n, b, browser;
    for (int i = 0; i < runs; ++i) {
        const Run rb = timeOne(bare);
        const Run rn = timeOne(norvask);
        if (rb.firstPaintMs < 0 || rn.firstPaintMs < 0) {
            std::fprintf(stderr, "run %d: no first paint reported (bare %s, Norvask %s)\n", i + 1,
                         rb.firstPaintMs < 0 ? "missing" : "ok",
                         rn.firstPaintMs < 0 ? "missing" : "ok");
            std::fprintf(stderr, "%s\n", (rb.output + rn.output).constData());
            return 1;
        }
        b.push_back(rb.firstPaintMs);
        n.push_back(rn.firstPaintMs);
        if (rn.browserMs >= 0)
            browser.push_back(rn.browserMs);
        std::printf("run %2d  bare %7.1f ms  Norvask %7.1f ms  browser started %7.1f ms\n", i + 1,
                    rb.firstPaintMs, rn.firstPaintMs, rn.browserMs);
    }
    const double mb = median(b), mn = median(n);
    std::printf("median first paint: bare %.1f ms, Norvask %.1f ms, ratio %.2f (target <= 1.5)\n",
                mb, mn, mn / mb);
    if (!browser.empty())
        std::printf(
            "median browser start: %.1f ms after process start, %.1f ms after first paint\n",
            median(browser), median(browser) - mn);
    return 0;
}
