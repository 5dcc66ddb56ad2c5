// Opens the tool download window for one address the way the catalogue does,
// with RUN_DIR as the run directory (its deployment.ini names the publisher,
// its gjxgx.ini the feedback address), and the tool going to
// RUN_DIR/tool/cNN.exe. The checked tool is started as in the launcher.
//   downloadpreview RUN_DIR ADDRESS NN
#include "common/rundir.h"
#include "common/toolfiles.h"
#include "launcher/catalogue/tooldownloads.h"
#include "launcher/catalogue/tooldownloadwindow.h"
#include "platform/curlapi.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <cstdio>

int main(int argc, char** argv) {
    using namespace tamberlo;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || args[3].toInt() <= 0) {
        std::fprintf(stderr, "usage: downloadpreview RUN_DIR ADDRESS NN\n");
        return 2;
    }
    setRunDirectoryOverride(QDir(args[1]).absolutePath());
    loadCurl();
    QDir().mkpath(runPath(u"\\tool"));
    const QString target = runPath(toolFileName('c', args[3].toInt()));
    launcher::execToolDownloadWindow(nullptr, {args[2], target},
                                     {[] { std::puts("list reloaded"); }});
    // Closed early, the task runs on; its end-of-task steps still run.
    auto& downloads = launcher::ToolDownloads::instance();
    if (downloads.session().busy()) {
        QEventLoop loop;
        QObject::connect(&downloads, &launcher::ToolDownloads::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return 0;
}
