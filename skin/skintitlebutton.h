#pragma once

#include "skin/skinelement.h"

namespace tamberlo {

// A button of a skin window's title bar (element kind 1). Its number is the
// style flag that asked for it: 4 close, 8 maximise, 16 minimise, 32 menu,
// 64 appearance.
class SkinTitleButton : public SkinElement {
    Q_OBJECT
public:
    SkinTitleButton(int number, QWidget* parent);
    int number() const { return number_; }
    // Light faces draw dark glyphs (for pale backgrounds without a picture).
    void setLightBackground(bool light);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool dragsWindowFromTitleBar() const override { return false; }

private:
    int number_;
    bool light_ = false;
};

} // namespace tamberlo
