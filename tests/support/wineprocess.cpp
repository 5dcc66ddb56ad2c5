/*
 * Runs Windows programs under Wine for the tests and collects what they leave behind. A test
 * copies the run directory with copyTree, starts a program in it through startUnderWine and, when
 * it gave a log, reads the errors back with wineErrors; runUnderWine instead blocks until one
 * command ends and returns its output. Both ways of starting share the environment from
 * wineEnvironment and send output to files or the null device. endWinePrograms clears up
 * afterwards.
 */
#include "support/wineprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tamberlo::test {

namespace {

// Debian's loader, which is not on PATH.
const QString kWine = QStringLiteral("/usr/lib/wine/wine64");

QProcessEnvironment wineEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A WINEPATH inherited from the caller would add DLL folders and could hide a DLL that the run
    // directory lacks.
    env.remove(QStringLiteral("WINEPATH"));
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // No browser engine or .NET to install into the prefix on first use.
    env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    return env;
}

} // namespace

QString windowsRunDirectory() {
    return qEnvironmentVariable("TAMBERLO_WINDOWS_RUNDIR");
}

// Empty folders are copied too. QFile::copy does not overwrite, so a file already present in the
// target makes this return false, with the files copied before it left in place.
bool copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

QString windowsPath(const QString& path) {
    // A relative path is first resolved against the current directory: /tmp/run/a.exe becomes
    // Z:\tmp\run\a.exe.
    return QStringLiteral("Z:") + QFileInfo(path).absoluteFilePath().replace(u'/', u'\\');
}

void startUnderWine(QProcess& process, const QString& exe, const QStringList& args,
                    const QString& log) {
    QProcessEnvironment env = wineEnvironment();
    // Replaces the silent "-all" setting, since wineErrors needs the ":err:" lines in the log.
    if (!log.isEmpty())
        env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("err+all,fixme-all"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QFileInfo(exe).absolutePath());
    // Wine's own background programs inherit the output channels: keep them
    // away from this process's pipes.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(log.isEmpty() ? QProcess::nullDevice() : log);
    process.start(kWine, QStringList{exe} + args);
}

QString wineErrors(const QString& log) {
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    bool backtrace = false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The lines of a backtrace carry no ":err:" mark, so from its first line on everything is
        // kept, up to 60 lines.
        backtrace = backtrace || line.contains("Backtrace:") || line.contains("Unhandled");
        if (backtrace || line.contains(":err:"))
            lines << QString::fromLocal8Bit(line);
        if (lines.size() >= 60)
            break;
    }
    return lines.join(u'\n');
}

void endWinePrograms() {
    // The first call kills the programs, the second waits for the server to go; without it this
    // could return too early.
    QProcess::execute(QStringLiteral("/usr/lib/wine/wineserver"), {QStringLiteral("-k")});
    QProcess::execute(QStringLiteral("/usr/lib/wine/wineserver"), {QStringLiteral("-w")});
}

WineCommand runUnderWine(const QStringList& args, int timeoutMs) {
    QProcess p;
    p.setProcessEnvironment(wineEnvironment());
    // Through a file: Wine's background programs would hold a pipe open.
    const QString out = QDir::temp().filePath(
        QStringLiteral("wine-command-%1.txt").arg(QCoreApplication::applicationPid()));
    p.setStandardOutputFile(out);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(kWine, args);
    WineCommand r;
    // A failed start, a timeout or a crash leaves exitCode at -1; output written until then is
    // still read.
    if (p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    else
        p.kill();
    QFile f(out);
    if (f.open(QIODevice::ReadOnly))
        r.out = QString::fromLocal8Bit(f.readAll());
    f.remove();
    return r;
}

void screenshot(const QString& name) {
    const QString dir = qEnvironmentVariable("TAMBERLO_WINE_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QProcess::execute(QStringLiteral("import"),
                      {"-window", "root", QDir(dir).filePath(name + QStringLiteral(".png"))});
}

} // namespace tamberlo::test
