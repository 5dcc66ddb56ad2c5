#pragma once

#include "skin/skinelement.h"

namespace tamberlo {

// Text label (element kind 3). Colours are ARGB. The default look is 12 px
// text, black at alpha 210, no background, left-aligned and vertically
// centred. "\r\n" in the text is a line break.
class SkinLabel : public SkinElement {
    Q_OBJECT
public:
    static constexpr quint32 DefaultColour = 0xD2000000;

    explicit SkinLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setColour(quint32 argb);
    quint32 colour() const { return colour_; }
    void setBold(bool bold);
    bool isBold() const { return bold_; }
    // Font family and pixel size; an empty family keeps the default one, a
    // size of 0 keeps 12 px.
    void setFontFace(const QString& family, int pixelSize = 0);
    // Qt::Alignment flags (horizontal | vertical).
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }
    void setWordWrap(bool wrap);
    bool wordWrap() const { return wordWrap_; }
    // Background fill (ARGB); alpha 0 (the default) leaves it transparent.
    void setBackgroundColour(quint32 argb);
    quint32 backgroundColour() const { return background_; }
    // 0 none, 3 halo, 4 shadow.
    void setTextEffect(int effect);
    int textEffect() const { return effect_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    quint32 colour_ = DefaultColour;
    bool bold_ = false;
    QString family_;
    int pixelSize_ = 12;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap_ = false;
    quint32 background_ = 0;
    int effect_ = 0;
};

} // namespace tamberlo
