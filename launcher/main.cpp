// Norvask, the launcher: fetches the update information, keeps it, and shows
// the main window, or explains that the server cannot be reached and ends.

#include "launcher/mainwindow/launcherapp.h"

#include <QApplication>
#include <unistd.h>

int main(int argc, char** argv) {
    // The browser engine's setuid sandbox cannot run as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamberlo"));

    tamberlo::launcher::LauncherApp launcher;
    launcher.start();
    if (launcher.ended())
        return 0;
    return app.exec();
}
