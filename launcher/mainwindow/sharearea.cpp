/*
 * Places three image buttons on a panel and turns a click on one of them into a share page in the
 * browser. A single table supplies text, picture and place, and its index links everything: the
 * button array, the picture list and the share target all follow its order. Hovering is handled by
 * an event filter on the buttons, while clicks have to be passed in through handleClick().
 */
#include "sharearea.h"

#include "common/filesreadahead.h"
#include "common/rundir.h"
#include "launcher/mainwindow/shareaddress.h"
#include "platform/shell.h"
#include "skin/painting.h"
#include "skin/skingroupbox.h"
#include "skin/skiniconbutton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QRect>

namespace tamberlo::launcher {
namespace {

struct ShareButtonLook {
    const char16_t* text;
    const char16_t* picture; // relative to the current directory
    QRect geometry;          // window coordinates
};

// The order must match ShareTarget, whose values start at 1: row 0 is QQFriends, row 2 is
// SinaWeibo.
const ShareButtonLook kButtons[] = {
    {u"QQ好友", u"UI\\picture\\fxa.png", QRect(435, 411, 63, 22)},
    {u"腾讯微博", u"UI\\picture\\fxb.png", QRect(498, 411, 70, 22)},
    {u"新浪微博", u"UI\\picture\\fxc.png", QRect(568, 411, 70, 22)},
};

constexpr quint32 kLightText = 0xFEFFFFFF;
constexpr quint32 kDarkText = 0xE6000000;
// What the button leaves for its text beside an image of up to 18 pixels.
constexpr int kImageAndMargins = 3 + 18 + 3 + 1;

// The kit's font at 12 pixels, smaller when the text would not fit.
QFont fittingFont(const QString& text, int width) {
    // Each pass measures the current font and steps down one size if it is too wide. A 63-pixel
    // button leaves 63 - 25 = 38 pixels for text. If 10 is still too wide the loop ends with 9,
    // which is used without being measured.
    QFont font = skinpaint::font(12);
    for (int size = 11; size >= 9; --size) {
        if (QFontMetrics(font).horizontalAdvance(text) <= width - kImageAndMargins)
            break;
        font = skinpaint::font(size);
    }
    return font;
}

} // namespace

ShareArea::ShareArea(SkinGroupBox* panel, QPoint panelOrigin) {
    for (int i = 0; i < 3; ++i) {
        auto* b = new SkinIconButton(QString::fromUtf16(kButtons[i].text), panel);
        // Turns window coordinates into panel coordinates: with the panel at (400, 400), a button
        // at (435, 411) lands at (35, 11).
        b->setGeometry(kButtons[i].geometry.translated(-panelOrigin));
        b->setImage(takeFileReadAhead(currentDirPath(kButtons[i].picture)));
        b->setFont(fittingFont(b->text(), b->width()));
        b->setTextColour(kLightText);
        b->installEventFilter(this);
        buttons_[i] = b;
    }
}

QStringList ShareArea::pictureFiles() {
    QStringList files;
    // Builds the paths with the same call as the constructor, so that files read ahead from this
    // list are asked for under the same names.
    for (const ShareButtonLook& look : kButtons)
        files << currentDirPath(look.picture);
    return files;
}

bool ShareArea::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        for (SkinIconButton* b : buttons_)
            if (watched == b)
                b->setTextColour(event->type() == QEvent::Enter ? kDarkText : kLightText);
    }
    // The event is only observed; returning true would keep it from the button itself.
    return false;
}

bool ShareArea::handleClick(SkinElement* element) const {
    for (int i = 0; i < 3; ++i) {
        if (element == static_cast<SkinElement*>(buttons_[i])) {
            // Read at the click: gjxgx.ini may have been rewritten since.
            openWebAddress(shareAddress(ShareTarget(i + 1), currentShareInputs()));
            return true;
        }
    }
    return false;
}

} // namespace tamberlo::launcher
