#include "common/deployment.h"
#include "common/launchtoken.h"
#include "common/qttranslation.h"
#include "newsspoof/composerwindow.h"
#include "newsspoof/core/startupcheck.h"
#include "newsspoof/startup.h"
#include "platform/sessionbus.h"

#include <QApplication>

int main(int argc, char** argv) {
    using namespace tamberlo;
    // A foreign argument ends the program before it touches the display.
    if (newsspoof::startupAction(checkLaunchToken(argc, argv, deployment().launchToken)) ==
        newsspoof::StartupAction::EndSilently)
        return 0;

    avoidStartingSessionBus(); // none of its own where the desktop has none
    QApplication app(argc, argv);
    installQtChineseTranslation();
    if (const std::optional<int> exitCode = newsspoof::checkStartup(argc, argv))
        return *exitCode;

    newsspoof::ComposerWindow window;
    QObject::connect(&window, &newsspoof::ComposerWindow::closed, &app,
                     [] { QCoreApplication::exit(0); });
    window.show();
    return app.exec();
}
