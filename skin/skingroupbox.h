#pragma once

#include "skin/skinelement.h"

namespace tamberlo {

// Group box (element kind 16), also used as a page panel: a border with an
// optional caption (a blank caption draws the border alone) around child
// elements. Transparent inside, so the skin shows through.
class SkinGroupBox : public SkinElement {
    Q_OBJECT
public:
    static constexpr quint32 DefaultBorderColour = 0x80FFFFFF;

    explicit SkinGroupBox(const QString& caption = {}, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setBorderColour(quint32 argb);
    quint32 borderColour() const { return border_; }
    void setCaptionColour(quint32 argb);
    // Puts an element into the box, keeping its position relative to the
    // box (positions given in the box's coordinates).
    void addElement(QWidget* element);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    quint32 border_ = DefaultBorderColour;
    quint32 captionColour_ = 0xE6000000;
};

} // namespace tamberlo
