#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>

class QTimer;

namespace tamberlo {

// A balloon with a text and an icon whose tail points at a screen point.
// Icon numbers: 0 none, 1 information, 2 warning, 3 error. It goes away on a
// click or after the timeout. One balloon at a time: showing another one
// replaces it.
class BalloonTip : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 8000;

    static BalloonTip* showAt(QPoint screenPos, const QString& text, int icon,
                              int timeoutMs = DefaultTimeoutMs);
    // The balloon now shown, or nullptr.
    static BalloonTip* current();

    // Keeps the balloon over `window` while it is up: raised again whenever
    // that window is shown, exposed, activated or given a new native window
    // (any of which can stack it above the balloon), moved along with it so
    // that the tail keeps pointing at the same spot, and gone when the
    // window is hidden.
    void stayAbove(QWidget* window);

    QString text() const { return text_; }
    int icon() const { return icon_; }
    QPoint anchor() const { return anchor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchNativeWindow();
    void raiseSoon();

    BalloonTip(QPoint screenPos, const QString& text, int icon, int timeoutMs);
    void layOut();
    QPainterPath outline() const;
    QRectF bodyRect() const;

    QPoint anchor_;
    QString text_;
    int icon_;
    bool tailUp_ = true;
    int tailX_ = 0;
    QTimer* timer_;
    QPointer<QWidget> above_;
    QPointer<QWindow> aboveHandle_;
    QPoint abovePos_;
    static QPointer<BalloonTip> current_;
};

} // namespace tamberlo
