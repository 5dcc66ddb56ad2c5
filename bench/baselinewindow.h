#pragma once
// The start-up benchmark's baselines: a window of the main window's size that
// paints what it is given and reports its first paint as Norvask does.

#include <QApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <utility>

Q_LOGGING_CATEGORY(lcStartup, "tamberlo.startup", QtWarningMsg)

namespace tamberlo::bench {

class BaselineWindow : public QWidget {
public:
    explicit BaselineWindow(std::function<void(QPainter&)> paint) : paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x1f, 0x56, 0x9e));
        paint_(p);
        if (!painted_) {
            painted_ = true;
            qCInfo(lcStartup, "first paint");
        }
    }

private:
    std::function<void(QPainter&)> paint_;
    bool painted_ = false;
};

inline int runBaselineWindow(int argc, char** argv, const QString& title,
                             std::function<void(QPainter&)> paint) {
    QApplication app(argc, argv);
    qCInfo(lcStartup, "application object made");
    BaselineWindow w(std::move(paint));
    w.setWindowTitle(title);
    w.setGeometry(50, 50, 651, 445);
    w.show();
    return app.exec();
}

} // namespace tamberlo::bench
