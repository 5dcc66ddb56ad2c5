// Norvask, the launcher: fetches the update information, keeps it, and shows
// the main window, or explains that the server cannot be reached and ends.

#include "common/gbk.h"
#include "launcher/catalogue/tooldownloads.h"
#include "launcher/mainwindow/launcherapp.h"
#include "launcher/mainwindow/mainwindow.h"
#include "launcher/startup/startupfetches.h"
#include "platform/curlapi.h"
#include "platform/os/processinfo.h"
#include "platform/sessionbus.h"
#include "skin/fontwarmup.h"

#include <QApplication>
#include <QLoggingCategory>
#include <thread>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

int main(int argc, char** argv) {
    using namespace tamberlo;
    // Without a session bus on the desktop, none is started for this program
    // (nor for the browser program and the updater it starts).
    const bool noSessionBus = avoidStartingSessionBus();
    // The browser engine's setuid sandbox cannot run as root.
    if (os::runsAsSuperuser() && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // Start-up work is spread over threads so that little of it waits in
    // line before the first paint. While the application object connects to
    // the display, a worker loads the font configuration (no Qt's GUI, which
    // must not be used before that object exists) and the code page's tables
    // for the server's texts. libcurl is loaded later, by the
    // fetch worker: loading a library holds the loader's lock for its whole
    // length (libcurl's thirty libraries, some 15 ms), and the application
    // object's plugin loads and every new thread's start wait for that lock.
    std::jthread early([] {
        loadFontConfiguration();
        loadGbkTables();
    });
    // The browser engine dumps its settings at info level on its first use;
    // QT_LOGGING_RULES can still turn it back on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamberlo"));
    qCInfo(lcStartup, "application object made");
    // Qt's own texts (edit box menus, standard buttons) are in Chinese from
    // the main window's first paint on, which shows none of them; the error
    // box of an unreachable server installs them first (LauncherApp).

    // Then the picture decoding, the server fetches and the session bus
    // connection run on workers while this thread loads the fonts that the
    // windows will use. This thread makes its workers first and the fetch
    // worker loads libcurl after that, so that no thread start waits for the
    // load. (The accessibility bridge connects to the session bus when the
    // first widget changes and waits for the connection, or with no bus for
    // the failed attempt to start one; made ahead, it is found made.)
    launcher::MainWindow::preloadPictures();
    qCInfo(lcStartup, "pictures being read and decoded on a worker");
    std::jthread sessionBus([noSessionBus] {
        if (!noSessionBus)
            connectSessionBus();
    });
    launcher::StartupFetches fetches;
    warmUpFonts();
    qCInfo(lcStartup, "fonts loaded");

    launcher::LauncherApp launcher(&fetches);
    // The download task record goes with the main window.
    launcher.setOnMainWindowGone([] { launcher::ToolDownloads::destroyInstance(); });
    launcher.endOnTerminationSignals();
    launcher.start();
    if (launcher.ended())
        return 0;
    return app.exec();
}
