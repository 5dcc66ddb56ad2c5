#pragma once

#include "skin/skinelement.h"

#include <QImage>

namespace tamberlo {

// Picture box (element kind 4) showing picture file contents.
class SkinPictureBox : public SkinElement {
    Q_OBJECT
public:
    enum class Mode { Normal, Stretch, Centre, Fit };

    explicit SkinPictureBox(QWidget* parent = nullptr);

    // Empty or undecodable bytes show nothing.
    void setPicture(const QByteArray& bytes);
    bool hasPicture() const { return !picture_.isNull(); }
    const QImage& picture() const { return picture_; }
    // Normal: top-left, unscaled; Stretch (default): fills the box; Centre:
    // unscaled in the middle; Fit: scaled to fit, aspect kept.
    void setMode(Mode mode);
    Mode mode() const { return mode_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    Mode mode_ = Mode::Stretch;
};

} // namespace tamberlo
