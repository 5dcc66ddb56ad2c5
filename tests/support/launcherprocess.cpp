/*
 * Drives the installed programs from outside, as child processes watched through xdotool. A test
 * installs the build into a directory, starts the launcher there, then looks up window ids by
 * title and passes them to the size and position functions. FakeOpener puts its own xdg-open first
 * on the child's PATH; that script appends to a log which opened() reads back, so the opener has
 * to outlive the launcher it was applied to.
 */
#include "support/launcherprocess.h"

#include "common/files.h"
#include "support/accessibilitybus.h"

#include <QDir>
#include <QFile>

namespace tamberlo::test {

QString buildDir() {
    return qEnvironmentVariable("TAMBERLO_BUILD_DIR");
}

QString installRunDirectory(const QString& dir) {
    QProcess install;
    install.start(QStringLiteral("cmake"), {"--install", buildDir(), "--prefix", dir});
    if (!install.waitForFinished(120000))
        return QStringLiteral("the installation did not end in time");
    if (install.exitCode() != 0)
        return QString::fromUtf8(install.readAllStandardError());
    return {};
}

QString xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// xdotool matches --name as a regular expression; the anchors keep "Foo" from also finding "Foo
// bar". No match gives an empty list.
QStringList windowsNamed(const QString& name) {
    return xdotool({"search", "--onlyvisible", "--name", "^" + name + "$"})
        .split(u'\n', Qt::SkipEmptyParts);
}

namespace {
// The key includes the equals sign, so what follows it is the number: "WIDTH=640" with key
// "WIDTH=" gives 640. A window that is gone gives 0.
int geometryValue(const QString& id, QLatin1String key) {
    const QString out = xdotool({"getwindowgeometry", "--shell", id});
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).toInt();
    return 0;
}
} // namespace

QSize windowSize(const QString& id) {
    return QSize(geometryValue(id, QLatin1String("WIDTH=")),
                 geometryValue(id, QLatin1String("HEIGHT=")));
}

QPoint windowPos(const QString& id) {
    return QPoint(geometryValue(id, QLatin1String("X=")), geometryValue(id, QLatin1String("Y=")));
}

FakeOpener::FakeOpener() {
    log_ = dir_.filePath(QStringLiteral("opened.log"));
    const QString script = dir_.filePath(QStringLiteral("xdg-open"));
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    // Only %1 is filled in here; the %s stays for the shell's printf, which ends each argument
    // with a newline.
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(log_).toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void FakeOpener::apply(QProcessEnvironment& env) const {
    env.insert(QStringLiteral("PATH"), dir_.path() + u':' + env.value(QStringLiteral("PATH")));
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.remove(QStringLiteral("DESKTOP_SESSION"));
}

QString FakeOpener::runtimeDir() const {
    const QString dir = dir_.filePath(QStringLiteral("runtime"));
    QDir().mkpath(dir);
    // The XDG runtime directory must be accessible to its owner only, whatever the umask gave
    // mkpath.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

QStringList FakeOpener::opened() const {
    return QString::fromUtf8(readWholeFile(log_)).split(u'\n', Qt::SkipEmptyParts);
}

void startLauncher(QProcess& launcher, const QString& runDir, const FakeOpener& opener,
                   const AccessibilityBus* bus) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform chosen for the test process, such as offscreen, must not be inherited, or the
    // launcher would show no X windows.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    opener.apply(env);
    // As in a desktop session (Qt warns on the console without it).
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), opener.runtimeDir());
    if (bus)
        bus->apply(env);
    launcher.setProcessEnvironment(env);
    launcher.setWorkingDirectory(runDir);
    // Returns without waiting for the process; environment and working directory only count when
    // set before this.
    launcher.start(QDir(runDir).filePath(QStringLiteral("Norvask.exe")), {});
}

} // namespace tamberlo::test
