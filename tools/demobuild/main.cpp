// The demo's newer launcher build: shows which version it is and where it
// runs from, so that a finished update can be seen at a glance.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString version = QStringLiteral(DEMO_BUILD_VERSION);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tamberlo ") + version);
    auto* layout = new QVBoxLayout(&window);

    auto* headline = new QLabel(QStringLiteral("Tamberlo 工具箱 %1").arg(version));
    QFont big = headline->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    headline->setFont(big);
    headline->setAlignment(Qt::AlignCenter);
    layout->addWidget(headline);

    auto* note =
        new QLabel(QStringLiteral("更新完成：这是从更新服务器下载并通过签名检查的新版本。"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* where =
        new QLabel(QStringLiteral("运行位置：") + QCoreApplication::applicationFilePath());
    where->setAlignment(Qt::AlignCenter);
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);

    window.resize(460, 200);
    window.show();
    return app.exec();
}
