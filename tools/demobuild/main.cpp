// The demo's newer launcher build: shows which version it is and where it
// runs from, so that a finished update can be seen at a glance.
#include "demowindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString version = QStringLiteral(DEMO_BUILD_VERSION);
    return runDemoWindow({QStringLiteral("Tamberlo ") + version,
                          QStringLiteral("Tamberlo 工具箱 %1").arg(version),
                          QStringLiteral("更新完成：这是从更新服务器下载并通过签名检查的新版本。"),
                          8, QSize(460, 200)});
}
