#pragma once

#include "newsspoof/core/displaymode.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

namespace tamberlo::newsspoof {

// The box that shows the user's picture: a single-line border, the button
// face as background, and the picture drawn in one of the display modes.
// It keeps the picture file's bytes; bytes that are no picture leave the box
// bare while the data still counts as present.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPictureData(const QByteArray& data);
    const QByteArray& pictureData() const { return data_; }
    // The picture as far as the box shows it, at the size it is drawn;
    // null when the data is no picture.
    const QImage& picture() const { return picture_; }

    void setDisplayMode(DisplayMode mode);
    DisplayMode displayMode() const { return mode_; }

    // Inside the border.
    QRect clientRect() const { return rect().adjusted(1, 1, -1, -1); }

signals:
    void pressed(Qt::MouseButton button, QPoint globalPos);
    void filesDropped(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void decodeShown();

    QByteArray data_;
    QImage picture_;
    DisplayMode mode_ = DisplayMode::Stretch;
};

} // namespace tamberlo::newsspoof
