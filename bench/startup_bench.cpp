// Time from process start to the first paint of the window: Norvask (with
// the demo server on loopback) against baseline windows built in the same
// tree (a bare window, a window with one line of text). Runs them in turn,
// one of each per round, and prints the medians, the ratios and the median
// time of each start-up milestone the program printed.
//   bench_startup NORVASK BASELINE... [RUNS]
// With TAMBERLO_BENCH_WINE set to Wine's loader, the programs are Windows
// programs and each is started through it.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

struct Run {
    double firstPaintMs = -1;
    double browserMs = -1; // Norvask only: the browser engine started
    QByteArray output;     // what the program printed, for a run that failed
    // Each milestone line and its time since the process start.
    std::vector<std::pair<QByteArray, double>> milestones;
};

// The milestone lines "[SECONDS] tamberlo.startup: MESSAGE" as the message
// pattern below prints them. The program's clock is exact between its lines,
// and the line "first paint" was seen here at firstPaintMs: that places the
// others.
void readMilestones(const QByteArray& output, Run& r) {
    static const QByteArray category = "] tamberlo.startup: ";
    std::vector<std::pair<QByteArray, double>> own;
    double ownFirstPaint = -1;
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype close = line.indexOf(category);
        if (!line.startsWith('[') || close < 0)
            continue;
        bool ok = false;
        const double ms = line.mid(1, close - 1).trimmed().toDouble(&ok) * 1000;
        if (!ok)
            continue;
        own.emplace_back(line.mid(close + category.size()).trimmed(), ms);
        if (ownFirstPaint < 0 && own.back().first == "first paint")
            ownFirstPaint = ms;
    }
    if (ownFirstPaint < 0 || r.firstPaintMs < 0)
        return;
    for (const auto& [text, ms] : own)
        r.milestones.emplace_back(text, r.firstPaintMs - (ownFirstPaint - ms));
}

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

QString wineLoader() {
    return qEnvironmentVariable("TAMBERLO_BENCH_WINE");
}

Run timeOne(const QString& program) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QList<std::pair<QString, QString>> qtVariables{
        {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tamberlo.startup.info=true")},
        // The program's own clock on each line (see readMilestones).
        {QStringLiteral("QT_MESSAGE_PATTERN"),
         QStringLiteral("[%{time process}] %{category}: %{message}")},
        // A Windows GUI program has no console: its messages would go to the debugger.
        {QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1")},
    };
    for (const auto& [name, value] : qtVariables) {
        env.insert(name, value);
        // Wine keeps the host's QT_ variables from Windows programs and hands
        // them these under their own names instead.
        env.insert(QStringLiteral("WINE") + name, value);
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString wine = wineLoader();
    Run r;
    QElapsedTimer t;
    t.start();
    if (wine.isEmpty())
        p.start(program, {});
    else
        p.start(wine, {program});
    QByteArray err;
    while (t.elapsed() < 30000 && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(20);
        err += p.readAll();
        if (r.firstPaintMs < 0 && err.contains("first paint"))
            r.firstPaintMs = t.nsecsElapsed() / 1e6;
        if (r.browserMs < 0 && err.contains("browser started"))
            r.browserMs = t.nsecsElapsed() / 1e6;
        // The Windows launcher has no browser engine (its panel is a picture).
        const bool wantsBrowser = wine.isEmpty() && program.endsWith(QLatin1String("Norvask.exe"));
        if (r.firstPaintMs >= 0 && (!wantsBrowser || r.browserMs >= 0))
            break;
    }
    std::set<qint64> started{p.processId()};
    addChildren(started);
    started.erase(p.processId());
    p.kill();
    p.waitForFinished(5000);
    waitForDescendants(started);
    err += p.readAll();
    readMilestones(err, r);
    if (r.firstPaintMs < 0)
        r.output = err + "\n(exit code " + QByteArray::number(p.exitCode()) + ", " +
                   (p.exitStatus() == QProcess::CrashExit ? "crashed" : "ended") + ")";
    return r;
}

// The pause before each start: TAMBERLO_BENCH_PAUSE_MS, 300 ms unless set
// (0 shows what back-to-back starts measure).
unsigned long pauseMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TAMBERLO_BENCH_PAUSE_MS", &ok);
    return ok && ms >= 0 ? ms : 300;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 11;
    bool numeric = false;
    if (!args.isEmpty() && args.last().toInt(&numeric) > 0 && numeric)
        runs = args.takeLast().toInt();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_startup NORVASK BASELINE... [RUNS]\n");
        return 2;
    }
    // The baselines first in each round, then the program, as before.
    QStringList programs;
    for (const QString& a : args.mid(1))
        programs << QFileInfo(a).absoluteFilePath();
    programs << QFileInfo(args.first()).absoluteFilePath();
    const int main = programs.size() - 1;
    // A program's file name, with its folder's when two share the name.
    auto name = [&](int i) {
        const QFileInfo file(programs[i]);
        for (int k = 0; k < programs.size(); ++k)
            if (k != i && QFileInfo(programs[k]).fileName() == file.fileName())
                return (file.dir().dirName() + u'/' + file.fileName()).toLocal8Bit();
        return file.fileName().toLocal8Bit();
    };

    for (const QString& p : programs)
        timeOne(p); // warm the caches once for all
    std::vector<std::vector<double>> paint(programs.size());
    std::vector<double> browser;
    // Milestones of each program, in the order it first printed them.
    std::vector<std::vector<QByteArray>> order(programs.size());
    std::vector<std::map<QByteArray, std::vector<double>>> milestones(programs.size());
    const unsigned long pause = pauseMs();
    for (int i = 0; i < runs; ++i) {
        std::printf("run %2d", i + 1);
        for (int k = 0; k < programs.size(); ++k) {
            // A pause before each start, as between two starts on a desktop:
            // right after a client has gone, the display server (with a
            // session bus) answered the next one's connection up to 55 ms
            // late, which inflated every program's time alike.
            QThread::msleep(pause);
            const Run r = timeOne(programs[k]);
            if (r.firstPaintMs < 0) {
                std::fprintf(stderr, "\nrun %d: no first paint reported by %s\n%s\n", i + 1,
                             name(k).constData(), r.output.constData());
                return 1;
            }
            paint[k].push_back(r.firstPaintMs);
            std::printf("  %s %7.1f ms", name(k).constData(), r.firstPaintMs);
            if (k == main && r.browserMs >= 0)
                browser.push_back(r.browserMs);
            for (const auto& [text, ms] : r.milestones) {
                if (!milestones[k].count(text))
                    order[k].push_back(text);
                milestones[k][text].push_back(ms);
            }
        }
        std::printf("\n");
    }
    std::printf("median first paint:");
    for (int k = 0; k < programs.size(); ++k)
        std::printf(" %s %.1f ms%s", name(k).constData(), median(paint[k]), k == main ? "\n" : ",");
    for (int k = 0; k < main; ++k)
        std::printf("ratio %s / %s: %.2f\n", name(main).constData(), name(k).constData(),
                    median(paint[main]) / median(paint[k]));
    if (!browser.empty())
        std::printf(
            "median browser start: %.1f ms after process start, %.1f ms after first paint\n",
            median(browser), median(browser) - median(paint[main]));
    for (int k = 0; k < programs.size(); ++k) {
        if (order[k].empty())
            continue;
        std::printf("milestones of %s (median of the program's own time since its start):\n",
                    name(k).constData());
        for (const QByteArray& text : order[k])
            std::printf("  %7.1f ms  %s (%zu runs)\n", median(milestones[k][text]),
                        text.constData(), milestones[k][text].size());
    }
    return 0;
}
