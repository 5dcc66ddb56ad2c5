#pragma once

#include "skin/skinelement.h"

namespace tamberlo {

// Progress bar (element kind 12): a bar filled from the left with a
// gradient of two colours over a background, inside a border. Colours are
// ARGB.
class SkinProgressBar : public SkinElement {
    Q_OBJECT
public:
    static constexpr quint32 DefaultBorderColour = 0xFE8C8C8C;

    explicit SkinProgressBar(QWidget* parent = nullptr);

    // A range with maximum below minimum is taken as minimum..minimum.
    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // The position is kept within the range; position() reads it back.
    void setPosition(int position);
    int position() const { return position_; }
    void setBarColours(quint32 start, quint32 end);
    void setBackgroundColour(quint32 argb);
    void setBorderColour(quint32 argb);
    // Filled share 0..1 of the bar.
    double fraction() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    quint32 barStart_ = 0xFE80E000;
    quint32 barEnd_ = 0xFE00FF00;
    quint32 background_ = 0xFEFFFFFF;
    quint32 border_ = DefaultBorderColour;
};

} // namespace tamberlo
