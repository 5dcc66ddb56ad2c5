// The third baseline of the start-up benchmark: the least that any program
// showing the launcher's first picture has to do before it, done the
// launcher's fastest way and nothing else. The session bus is treated as the
// launcher treats it; the update information, the announcement and the
// address page come from the server (libcurl, on a worker started once the
// application object is made); no window is shown before they are in; the
// skin picture is read and decoded on a worker and the fonts are loaded
// meanwhile; the window paints the skin with a line of bold and a line of
// regular Chinese text over it. What the launcher needs beyond this is its
// own cost: its widgets, their accessibility, its other pictures.
// Run from the run directory (the deployment's addresses, the skin).

#include "baselinewindow.h"
#include "common/deployment.h"
#include "common/files.h"
#include "common/gbk.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "platform/http.h"
#include "platform/httpconnection.h"
#include "platform/os/fontsetup.h"
#include "platform/sessionbus.h"
#include "skin/fontwarmup.h"
#include "skin/painting.h"

#include <QImage>
#include <cstdio>
#include <future>
#include <thread>

int main(int argc, char** argv) {
    using namespace tamberlo;
    // The launcher's own ways with the session bus: none started where the
    // desktop has none, and the connection made ahead on a worker.
    const bool noSessionBus = avoidStartingSessionBus();
    std::jthread early([] {
        os::loadFontConfiguration();
        loadGbkTables();
    });
    QApplication app(argc, argv);
    qCInfo(lcStartup, "application object made");
    // As in the launcher: the threads are started before libcurl is loaded,
    // which holds the loader's lock.
    auto skin = std::async(std::launch::async, [] {
        return QImage::fromData(readWholeFile(runPath(u"\\UI\\skin\\skin.png")));
    });
    std::jthread sessionBus([noSessionBus] {
        if (!noSessionBus)
            connectSessionBus();
    });
    auto served = std::async(std::launch::async, [] {
        QByteArray info = fetchServerFile(serverfiles::kUpdateInfo);
        if (info.isEmpty())
            return info;
        fetchServerFile(serverfiles::kAnnouncement);
        serverConnection().get(deployment().addressLookupPage);
        return info;
    });
    // The fonts are loaded while the server answers (the window's paint then
    // finds them loaded).
    warmUpFonts();
    qCInfo(lcStartup, "fonts loaded");
    if (served.get().isEmpty()) {
        std::fprintf(stderr, "the update server could not be reached\n");
        return 1;
    }
    qCInfo(lcStartup, "server answered");
    const QImage picture = skin.get();
    qCInfo(lcStartup, "skin decoded");
    bench::BaselineWindow w([&picture](QPainter& p) {
        p.drawImage(0, 0, picture);
        p.setPen(Qt::white);
        p.setFont(skinpaint::font(12, true));
        p.drawText(28, 24, QStringLiteral("Tamberlo  v4.0.5 首页扣扣辅助恶搞娱乐外部文件"));
        p.setFont(skinpaint::font(12));
        p.drawText(432, 316, QStringLiteral("当前使用版本：服务器最新版本更新时间"));
    });
    w.setWindowTitle(QStringLiteral("Floor"));
    w.setGeometry(50, 50, 651, 445);
    w.show();
    return app.exec();
}
