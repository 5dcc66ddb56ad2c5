#pragma once

#include "skin/skinelement.h"

#include <QImage>

namespace tamberlo {

// Flat button with an image and a text (element kind 7); it shows a face
// only while hovered or pressed.
class SkinIconButton : public SkinElement {
    Q_OBJECT
public:
    explicit SkinIconButton(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // Picture file contents; empty or undecodable bytes mean no image.
    void setImage(const QByteArray& bytes);
    bool hasImage() const { return !image_.isNull(); }
    void setTextColour(quint32 argb);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool dragsWindowFromTitleBar() const override { return false; }

private:
    QString text_;
    QImage image_;
    quint32 textColour_ = 0xE6000000;
};

} // namespace tamberlo
