#pragma once

#include <QLabel>

namespace tamberlo::newsspoof {

// A label that reacts when a mouse button goes down on it and, when drops
// are enabled, takes dropped files.
class PressLabel : public QLabel {
    Q_OBJECT
public:
    explicit PressLabel(QWidget* parent = nullptr);

signals:
    void pressed(Qt::MouseButton button, QPoint globalPos);
    // The dropped files as one text (see droppedFileText).
    void filesDropped(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace tamberlo::newsspoof
