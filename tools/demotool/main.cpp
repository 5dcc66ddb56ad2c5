// A demo external tool: says which tool file it is and where it runs from,
// so a download that was checked and started can be seen at a glance.
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString file = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tamberlo 演示工具 ") + file);
    auto* layout = new QVBoxLayout(&window);

    auto* headline = new QLabel(QStringLiteral("演示工具 %1").arg(file));
    QFont big = headline->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    headline->setFont(big);
    headline->setAlignment(Qt::AlignCenter);
    layout->addWidget(headline);

    auto* note = new QLabel(QStringLiteral("这个工具由工具箱下载，通过了签名检查后才被启动。"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* where =
        new QLabel(QStringLiteral("运行位置：") + QCoreApplication::applicationFilePath());
    where->setAlignment(Qt::AlignCenter);
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);

    window.resize(420, 180);
    window.show();
    return app.exec();
}
