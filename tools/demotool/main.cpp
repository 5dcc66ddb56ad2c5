// A demo external tool: says which tool file it is and where it runs from,
// so a download that was checked and started can be seen at a glance.
#include "demowindow.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString file = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return runDemoWindow(
        {QStringLiteral("Tamberlo 演示工具 ") + file, QStringLiteral("演示工具 %1").arg(file),
         QStringLiteral("这个工具由工具箱下载，通过了签名检查后才被启动。"), 6, QSize(420, 180)});
}
