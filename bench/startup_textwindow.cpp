// The second baseline of the start-up benchmark: the bare window with one
// line of Chinese and one line of Latin text in the launcher's fonts, which
// any Chinese window pays for (the font configuration read, the CJK face
// opened) before its first picture.

#include "skin/painting.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QWidget>

Q_LOGGING_CATEGORY(lcStartup, "tamberlo.startup", QtWarningMsg)

namespace {

class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x1f, 0x56, 0x9e));
        p.setPen(Qt::white);
        p.setFont(tamberlo::skinpaint::font(12));
        p.drawText(20, 40, QStringLiteral("当前使用版本：服务器最新版本更新时间"));
        p.drawText(20, 60, QStringLiteral("Tamberlo v4.0.5 - the launcher's Latin text"));
        if (!painted_) {
            painted_ = true;
            qCInfo(lcStartup, "first paint");
        }
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TextWindow w;
    w.setWindowTitle(QStringLiteral("Text"));
    w.setGeometry(50, 50, 651, 445);
    w.show();
    return app.exec();
}
