#pragma once

#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tamberlo::test {

class AccessibilityBus;

// The programs as real processes on the X display (xvfb-run): the build's
// run directory installed, the launcher started in it, its windows found
// with xdotool.

QString buildDir();
// Installs the build's run directory into `dir`; the installer's complaint
// on failure, else empty.
QString installRunDirectory(const QString& dir);

// One line of xdotool's output (the rest of it for searches).
QString xdotool(const QStringList& args);
// Visible windows whose name is exactly `name`.
QStringList windowsNamed(const QString& name);
QSize windowSize(const QString& id);
QPoint windowPos(const QString& id);

// A directory with an xdg-open that appends its argument to a log file.
class FakeOpener {
public:
    FakeOpener();
    void apply(QProcessEnvironment& env) const;
    QString runtimeDir() const;
    QStringList opened() const;

private:
    QTemporaryDir dir_;
    QString log_;
};

// Starts the run directory's Norvask.exe on the real X display, from the run
// directory, with the fake opener first on PATH; on the bus's session when
// one is given, so that its accessible tree can be read there.
void startLauncher(QProcess& launcher, const QString& runDir, const FakeOpener& opener,
                   const AccessibilityBus* bus = nullptr);

} // namespace tamberlo::test
