/*
 * Builds a modal message window from an options record, waits in a nested event loop and returns
 * the code tied to the button that ended it. The constructor creates the label and buttons and
 * sizes the window; exec then places it, shows it and waits. A button click goes through finish,
 * which records the code and closes the window, and the close event announces the answer and ends
 * the loop. The flag answered_ tells a close that follows a button from any other close, and loop_
 * links the window to the loop on exec's stack.
 */
#include "skin/skinmessagebox.h"

#include "skin/accessibility.h"
#include "skin/messageicon.h"
#include "skin/modalloops.h"
#include "skin/painting.h"
#include "skin/skinbutton.h"
#include "skin/skinlabel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>

namespace tamberlo {

// The order is that of the layout, which starts at the right edge: set 3 reads yes, no, cancel on
// screen from left to right, answering 5, 6 and 1.
QList<MessageButton> messageButtons(int buttonSet) {
    const QString ok = QStringLiteral("确认");
    const QString cancel = QStringLiteral("取消");
    const QString yes = QStringLiteral("是(&Y)");
    const QString no = QStringLiteral("否(&N)");
    switch (buttonSet) {
    case 1:
        return {{cancel, 1}, {ok, 0}};
    case 2:
        return {
            {QStringLiteral("忽略"), 4}, {QStringLiteral("重试"), 3}, {QStringLiteral("放弃"), 2}};
    case 3:
        return {{cancel, 1}, {no, 6}, {yes, 5}};
    case 4:
        return {{no, 6}, {yes, 5}};
    case 5:
        return {{cancel, 1}, {QStringLiteral("重试"), 3}};
    default:
        return {{ok, 0}};
    }
}

namespace {
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 8;
constexpr int SideMargin = 10;
constexpr int BottomMargin = 10;
constexpr int IconSize = 32;
constexpr int MaxTextWidth = 420;
// Room kept left of the buttons for a control added after the layout.
constexpr int AddedControlRoom = 116;
} // namespace

SkinMessageBox::SkinMessageBox(const SkinMessageOptions& options)
    : SkinWindow(options.owner ? options.owner->window() : nullptr), options_(options) {
    setWindowTitle(options.title);
    setWindowModality(Qt::ApplicationModal);
    if (options.owner)
        setWindowIcon(options.owner->window()->windowIcon());

    SkinWindow* ownerHost = options.owner ? SkinWindow::hostOf(options.owner) : nullptr;
    // The owner's picture, colour and opacity are taken over only when the owner sits in a skinned
    // window and no look of its own was asked for; otherwise the options supply all of them.
    if (!options.ownLook && ownerHost) {
        setSkin(ownerHost->skinPictureBytes(), ownerHost->backgroundColour());
        setOpacity(ownerHost->opacity());
        setStyleFlags(titleflag::Icon | titleflag::Title | titleflag::Close);
    } else {
        setSkin({}, options.background);
        setOpacity(options.opacity);
        setStyleFlags(options.styleFlags);
    }
    setCloseEffect(options.closeEffect);

    textLabel_ = new SkinLabel(options.text, this);
    textLabel_->setWordWrap(true);
    textLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    const QList<MessageButton> set =
        options.buttons.isEmpty() ? messageButtons(options.buttonSet) : options.buttons;
    for (const MessageButton& b : set) {
        auto* button = new SkinButton(b.text, this);
        // Copied so that the lambda holds the code itself; the list b refers to is gone once the
        // constructor returns.
        const int answer = b.answer;
        connect(button, &SkinElement::clicked, this, [this, answer] { finish(answer); });
        buttons_ << button;
        answers_ << answer;
    }
    // Tab walks the buttons from left to right.
    for (int i = int(buttons_.size()) - 1; i > 0; --i)
        setTabOrder(buttons_[i], buttons_[i - 1]);
    // Needs the label, the buttons and the skin in place: it measures the first two and picks the
    // text colour from the last.
    layOut();
}

// Destroying the box while exec waits must end the loop, or exec would never return.
SkinMessageBox::~SkinMessageBox() {
    if (loop_)
        loop_->quit();
}

QString SkinMessageBox::text() const {
    return textLabel_->text();
}

QRect SkinMessageBox::textRect() const {
    return textLabel_->geometry();
}

SkinButton* SkinMessageBox::defaultButton() const {
    if (buttons_.isEmpty())
        return nullptr;
    // The option counts from 1 at the right and is clamped: with three buttons, 0 gives index 0
    // and 9 gives index 2.
    const int index = std::clamp(options_.defaultButton - 1, 0, int(buttons_.size()) - 1);
    return buttons_[index];
}

// Works out the window size from the text and buttons, then places them in it. Without an icon, a
// 200 by 16 text and one 76 wide button give max(22 + 204 + 24, 76 + 20, 280) = 280 wide, and the
// title bar plus 18 + 18 + 20 + 25 + 10 high.
void SkinMessageBox::layOut() {
    const QString text = skinpaint::plainLines(options_.text);
    const QSize textBounds = skinpaint::textBlockSize(text, textLabel_->font(), MaxTextWidth);
    const bool hasIcon =
        options_.icon == 16 || options_.icon == 32 || options_.icon == 48 || options_.icon == 64;

    int buttonsWidth = 0;
    QList<int> widths;
    for (SkinButton* b : std::as_const(buttons_)) {
        const int w = std::max(76, b->sizeHint().width());
        widths << w;
        buttonsWidth += w;
    }
    buttonsWidth += ButtonGap * std::max(0, int(buttons_.size()) - 1);

    const int contentLeft = 22;
    const int textLeft = hasIcon ? contentLeft + IconSize + 14 : contentLeft;
    const int contentTop = TitleBarHeight + 18;
    const int textW = std::max(textBounds.width() + 4, 120);
    const int contentH = std::max(textBounds.height() + 2, hasIcon ? IconSize : 0);

    int w = std::max({textLeft + textW + 24, buttonsWidth + 2 * SideMargin, 280});
    // Two 76 wide buttons take 160 with their gap, so the added room raises the minimum from 280
    // to 116 + 160 + 10 = 286.
    if (options_.onLaidOut)
        w = std::max(w, AddedControlRoom + buttonsWidth + SideMargin);
    const int buttonsTop = contentTop + contentH + 20;
    const int h = buttonsTop + ButtonHeight + BottomMargin;
    resize(w, h);

    iconRect_ = hasIcon
                    ? QRect(contentLeft, contentTop + (contentH - IconSize) / 2, IconSize, IconSize)
                    : QRect();
    textLabel_->setGeometry(textLeft, contentTop, w - textLeft - 18, contentH);
    // Dark text on the card of a picture skin or on a pale colour.
    const bool darkText =
        hasSkinPicture() || skinpaint::isLight(skinpaint::colour(backgroundColour()));
    textLabel_->setColour(darkText ? 0xF0222222 : 0xFEFFFFFF);

    // Runs leftwards from the right margin: in a 280 wide window, two 76 wide buttons start at x
    // 194 and 110.
    int right = w - SideMargin;
    for (int i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setGeometry(right - widths[i], h - BottomMargin - ButtonHeight, widths[i],
                                 ButtonHeight);
        right -= widths[i] + ButtonGap;
    }
}

int SkinMessageBox::exec() {
    if (options_.onLaidOut)
        options_.onLaidOut(this, size());

    // Centre on the owner when asked, else on the work area of the screen.
    QWidget* ownerWindow = options_.owner ? options_.owner->window() : nullptr;
    QRect area;
    if (options_.centreOnOwner && ownerWindow && ownerWindow->isVisible())
        area = ownerWindow->frameGeometry();
    else if (QScreen* screen =
                 ownerWindow ? ownerWindow->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));

    if (options_.beep)
        QApplication::beep();
    showWithEffect(options_.showEffect);
    raise();
    activateWindow();
    if (SkinButton* b = defaultButton())
        b->setFocus(Qt::OtherFocusReason);

    // The box may already be answered or hidden by now; waiting then could hang, as no further
    // close need come to end the loop.
    if (!answered_ && isVisible()) {
        QEventLoop loop;
        loop_ = &loop;
        QPointer<SkinMessageBox> self(this);
        // Ended from outside, the box answers as if closed.
        ModalLoop registered(this, [this, &loop] {
            answered_ = true;
            answer_ = ClosedAnswer;
            loop.quit();
        });
        loop.exec(QEventLoop::DialogExec);
        // The box can be destroyed while the loop runs, so no member may be touched before this
        // check.
        if (!self)
            return ClosedAnswer;
        // The loop dies with this block, and a later close or the destructor must not reach it.
        loop_ = nullptr;
    }
    return answer_;
}

int SkinMessageBox::ask(const SkinMessageOptions& options) {
    // The pointer turns null if the box is destroyed during exec, and the delete below then does
    // nothing.
    QPointer<SkinMessageBox> box = new SkinMessageBox(options);
    const int answer = box->exec();
    delete box.data();
    return answer;
}

// The code is stored before closing because closeEvent keeps an answer already set and fills in
// ClosedAnswer otherwise. Later calls change nothing.
void SkinMessageBox::finish(int answer) {
    if (answered_)
        return;
    answered_ = true;
    answer_ = answer;
    close();
}

void SkinMessageBox::showEvent(QShowEvent* event) {
    SkinWindow::showEvent(event);
    if (SkinButton* b = defaultButton())
        b->setFocus(Qt::OtherFocusReason);
    // A screen reader reads the box's text as it opens.
    skinaccess::notify(this, QAccessible::Alert);
}

void SkinMessageBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        finish(ClosedAnswer);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter presses the button that has the focus, and the default one only when the focus is
        // elsewhere.
        auto* focused = qobject_cast<SkinButton*>(focusWidget());
        if (!focused)
            focused = defaultButton();
        if (focused)
            focused->click();
        return;
    }
    case Qt::Key_Left:
        focusNextPrevChild(false);
        return;
    case Qt::Key_Right:
        focusNextPrevChild(true);
        return;
    default:
        break;
    }
    // Alt+Y / Alt+N and the like: the mnemonic of a button's text.
    if (event->modifiers() & Qt::AltModifier || !event->text().isEmpty()) {
        // Case is ignored and Alt is not required: typing y matches the Y after the ampersand in
        // the yes button's caption.
        const QString key = event->text().toUpper();
        for (int i = 0; i < buttons_.size() && !key.isEmpty(); ++i) {
            const QString caption = buttons_[i]->caption();
            const int amp = caption.indexOf(QLatin1Char('&'));
            if (amp >= 0 && amp + 1 < caption.size() &&
                caption.at(amp + 1).toUpper() == key.at(0)) {
                buttons_[i]->click();
                return;
            }
        }
    }
    SkinWindow::keyPressEvent(event);
}

void SkinMessageBox::closeEvent(QCloseEvent* event) {
    SkinWindow::closeEvent(event);
    // If the base class refuses the close, no answer is recorded and the loop goes on waiting.
    if (!event->isAccepted())
        return;
    if (!answered_) {
        answered_ = true;
        answer_ = ClosedAnswer;
    }
    // Emitted before the loop is told to quit, so directly connected slots run before exec
    // returns.
    emit answered(answer_);
    if (loop_)
        loop_->quit();
}

void SkinMessageBox::paintEvent(QPaintEvent* event) {
    // The base class paints first, so the card and the icon lie on top of the skin.
    SkinWindow::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (hasSkinPicture()) {
        // A pale card under the text keeps it readable on any picture.
        QPainterPath card;
        card.addRoundedRect(
            QRectF(6, TitleBarHeight + 4, width() - 12, height() - TitleBarHeight - 10), 4, 4);
        p.fillPath(card, QColor(255, 255, 255, 215));
    }
    if (iconRect_.isValid())
        drawMessageIcon(p, iconRect_, options_.icon);
}

} // namespace tamberlo
