/*
 * Starts a private session bus and runs a Python client against it to find, press and read
 * elements of a program under test. The constructor records the daemon's address and process id,
 * apply() points an environment at that bus, and client() runs the script with the same
 * environment. The press, find and value calls are thin wrappers that judge the client's exit code
 * and output.
 */
#include "support/accessibilitybus.h"

#include <QDir>
#include <QProcess>
#include <cmath>
#include <csignal>
#include <limits>

namespace tamberlo::test {

namespace {

QString clientScript() {
    return QDir(qEnvironmentVariable("TAMBERLO_SOURCE_DIR"))
        .filePath(QStringLiteral("tests/support/atspi_client.py"));
}

} // namespace

AccessibilityBus::AccessibilityBus() {
    // The daemon forks into the background and says where it listens.
    QProcess daemon;
    // With --fork the started process exits once the daemon is in the background, so waiting for
    // it to finish is enough. The daemon then outlives this QProcess, and only the printed process
    // id can end it. On failure address_ stays empty and isReady() is false.
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--fork"),
                  QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0)
        return;
    const QStringList lines =
        QString::fromUtf8(daemon.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return;
    address_ = lines[0].trimmed();
    busPid_ = lines[1].trimmed().toLongLong();
}

AccessibilityBus::~AccessibilityBus() {
    // The registry and its own bus end with the session bus they serve.
    if (busPid_ > 0)
        ::kill(pid_t(busPid_), SIGTERM);
}

void AccessibilityBus::apply(QProcessEnvironment& env) const {
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    // An inherited accessibility bus address could lead programs past the private bus, so it is
    // removed.
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    env.remove(QStringLiteral("NO_AT_BRIDGE"));
}

AccessibilityBus::Result AccessibilityBus::client(const QString& app, const QStringList& args,
                                                  int timeoutMs) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    apply(env);
    p.setProcessEnvironment(env);
    // Debian's interpreter, which the AT-SPI bindings are installed for.
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{clientScript(), app} + args);
    Result r;
    if (!p.waitForFinished(timeoutMs)) {
        // The exit code keeps its initial -1 here, so callers see a failure. The short wait lets
        // the killed process end before its QProcess is destroyed.
        p.kill();
        p.waitForFinished(2000);
        r.err = QStringLiteral("the client did not answer in time");
        return r;
    }
    // A crashed client counts as -1 too, so 0 means a normal, successful end.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool AccessibilityBus::press(const QString& app, const QString& role, const QString& name,
                             const QString& action) const {
    QStringList args{QStringLiteral("press"), role, name};
    if (!action.isEmpty())
        args << action;
    return client(app, args).exitCode == 0;
}

bool AccessibilityBus::has(const QString& app, const QString& role, const QString& name,
                           double timeoutSeconds) const {
    // The process gets 15 seconds more than the search itself, 35000 ms for the default 20 s, so
    // the client can report a miss before it is killed.
    return client(app,
                  {QStringLiteral("--timeout"), QString::number(timeoutSeconds),
                   QStringLiteral("find"), role, name},
                  int(timeoutSeconds * 1000) + 15000)
               .exitCode == 0;
}

double AccessibilityBus::value(const QString& app, const QString& role, const QString& name) const {
    const Result r = client(app, {QStringLiteral("value"), role, name});
    bool ok = false;
    const double v = r.out.trimmed().toDouble(&ok);
    // NaN compares unequal to everything, itself included, so callers need std::isnan to detect
    // it.
    return r.exitCode == 0 && ok ? v : std::numeric_limits<double>::quiet_NaN();
}

} // namespace tamberlo::test
