// The baseline of the start-up benchmark: a bare Qt window of the main
// window's size that reports its first paint the way Norvask does.

#include <QApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QWidget>

Q_LOGGING_CATEGORY(lcStartup, "tamberlo.startup", QtWarningMsg)

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x1f, 0x56, 0x9e));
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
    BareWindow w;
    w.setWindowTitle(QStringLiteral("Bare"));
    w.setGeometry(50, 50, 651, 445);
    w.show();
    return app.exec();
}
