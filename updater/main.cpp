#include "common/deployment.h"
#include "common/qttranslation.h"
#include "platform/sessionbus.h"
#include "skin/dialogs.h"
#include "startdecision.h"
#include "updatertexts.h"
#include "updaterwindow.h"
#include "updatesession.h"

#include <QApplication>

using namespace tamberlo;
using namespace tamberlo::updater;

int main(int argc, char** argv) {
    // The command line as the launcher passed it, before Qt takes its options.
    const UpdaterStart start = decideUpdaterStart(argc, argv, deployment().launchToken);
    if (start == UpdaterStart::EndSilently)
        return 0;

    avoidStartingSessionBus(); // none of its own where the desktop has none
    QApplication app(argc, argv);
    installQtChineseTranslation();
    if (start == UpdaterStart::AskForLauncher) {
        dialogs().plainMessage(kRunLauncherText, kMessageTitle, PlainIcon::Error);
        return 0;
    }

    // Lives until the process ends; its destruction stops a running task.
    UpdateSession session;
    UpdaterWindow window(session);
    QObject::connect(
        &session, &UpdateSession::finished, &app, [] { QCoreApplication::quit(); },
        Qt::QueuedConnection);
    window.begin();
    window.show();
    window.activateWindow();
    app.exec();
    return 0;
}
