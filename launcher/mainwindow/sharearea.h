#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <array>

namespace tamberlo {
class SkinElement;
class SkinGroupBox;
class SkinIconButton;
} // namespace tamberlo

namespace tamberlo::launcher {

// The three share buttons "QQ好友", "腾讯微博" and "新浪微博" of the home
// page's share panel. A click opens the service's share page, pre-filled
// with the recommendation and the download addresses, in the browser.
class ShareArea : public QObject {
public:
    // `panelOrigin` is the panel's top-left corner in window coordinates.
    ShareArea(SkinGroupBox* panel, QPoint panelOrigin);

    SkinIconButton* button(int i) const { return buttons_[i - 1]; }

    // The buttons' picture files, for reading and decoding ahead.
    static QStringList pictureFiles();

    // An icon button was clicked: opens its share page. False when the
    // button is not one of the share buttons.
    bool handleClick(SkinElement* element) const;

protected:
    // Light text on the skin, dark text on the light face of a hovered button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<SkinIconButton*, 3> buttons_{};
};

} // namespace tamberlo::launcher
