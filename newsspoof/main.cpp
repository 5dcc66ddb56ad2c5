#include "newsspoof/composerwindow.h"
#include "newsspoof/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const std::optional<int> exitCode = tamberlo::newsspoof::checkStartup(argc, argv))
        return *exitCode;

    tamberlo::newsspoof::ComposerWindow window;
    QObject::connect(&window, &tamberlo::newsspoof::ComposerWindow::closed, &app,
                     [] { QCoreApplication::exit(0); });
    window.show();
    return app.exec();
}
