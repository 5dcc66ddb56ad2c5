/*
 * Runs the column that the main window shows beside tabs 4 and 5: an agreement text, two contact
 * rows with their status, and the counts. The agreement box and both groups are children of the
 * window, not of the panel, so the panel shows and hides these three itself and the groups'
 * contents follow. The agreement comes through the fetch queue, the status through the poller's
 * signal, and the counts through the counts_ callback when a tab is shown. A status label's text
 * doubles as the stored state that a click on its contact button consults.
 */
#include "inclusionpanel.h"

#include "common/colour.h"
#include "common/deployment.h"
#include "common/files.h"
#include "common/gbk.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "launcher/startup/serverfetchqueue.h"
#include "platform/http.h"
#include "platform/shell.h"
#include "skin/dialogs.h"
#include "skin/painting.h"
#include "skin/skinbutton.h"
#include "skin/skingroupbox.h"
#include "skin/skinlabel.h"
#include "skin/skintextbox.h"

#include <QFontMetrics>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace tamberlo::launcher {
namespace {

const quint32 kWhite = argbFromColour(rgbColour(255, 255, 255));
const quint32 kRed = argbFromColour(rgbColour(255, 0, 0));

const QString kOfflineQuestion =
    QStringLiteral("亲，这客服不在线，建议您联系在线的客服吧！\r\n是否确定打开离线客服的QQ？");

// k is 1 or 2 throughout this code; anything but 1 gives the second account.
QString contactAccount(int k) {
    return k == 1 ? deployment().supportContact1 : deployment().supportContact2;
}

ContactStatusPoller::Settings statusSettings() {
    ContactStatusPoller::Settings s;
    s.service = deployment().statusService;
    // The order matters: the k of statusChecked is used as the number of the contact row.
    s.accounts = {contactAccount(1), contactAccount(2)};
    s.referencePath = runPath(u"\\UI\\picture\\online.gif");
    return s;
}

// Element positions are window coordinates; a group's children are placed
// relative to the group.
QRect inGroup(const QRect& groupGeometry, int x, int y, int w, int h) {
    // The first contact button, at (579, 315) in the window, lands at (115, 54) in its group at
    // (464, 261).
    return QRect(x - groupGeometry.x(), y - groupGeometry.y(), w, h);
}

} // namespace

InclusionPanel::InclusionPanel(QWidget* window)
    : window_(window), poller_(std::make_unique<ContactStatusPoller>(statusSettings())) {
    agreement_ = new SkinTextBox(window);
    agreement_->setGeometry(465, 108, 173, 153);
    agreement_->setMultiLine(true);
    agreement_->setReadOnly(true);
    agreement_->setAccessibleName(QStringLiteral("收录协议"));

    const QRect contactRect(464, 261, 175, 113);
    contactGroup_ = new SkinGroupBox(QStringLiteral(" "), window);
    contactGroup_->setGeometry(contactRect);
    contactGroup_->setBorderColour(kWhite);

    hint_ = new SkinLabel(QStringLiteral("若需单击联系收录客服的时候请认真的阅读上面编辑框的收录协"
                                         "议在点联系客服。"),
                          contactGroup_);
    hint_->setGeometry(inGroup(contactRect, 466, 263, 175, 45));
    hint_->setColour(kRed);
    hint_->setWordWrap(true);
    // Three wrapped lines of the CJK face at 12 px are taller than the 45 px
    // box: step the size down until the whole text fits.
    for (int size = 12; size >= 9; --size) {
        // Measured with the same size that is then set, wrapped to the label's width less one
        // pixel on each side. Size 9 is taken whatever its height, so the loop always ends with a
        // font set.
        const QFontMetrics fm(skinpaint::font(size));
        const QRect need =
            fm.boundingRect(hint_->rect().adjusted(1, 0, -1, 0), Qt::TextWordWrap, hint_->text());
        if (need.height() <= hint_->height() || size == 9) {
            hint_->setFontFace(QString(), size);
            break;
        }
    }

    // Read once for both buttons.
    const QByteArray buttonImage = readWholeFile(runPath(u"\\UI\\picture\\a2.png"));
    for (int k = 1; k <= 2; ++k) {
        // Starting as Unknown lets a click before the first status result go straight to the chat,
        // without the offline question.
        auto* label = new SkinLabel(contactStatusText(k, ContactState::Unknown), contactGroup_);
        label->setGeometry(inGroup(contactRect, 466, k == 1 ? 316 : 343, 110, 20));
        label->setColour(kWhite);
        status_[k - 1] = label;

        auto* button = new SkinButton(QStringLiteral("联系"), contactGroup_);
        button->setGeometry(inGroup(contactRect, 579, k == 1 ? 315 : 341, 55, 22));
        button->setImage(buttonImage);
        // Both read "联系" on the screen; a screen reader tells them apart.
        button->setAccessibleName(QStringLiteral("联系收录客服") +
                                  (k == 1 ? QStringLiteral("①") : QStringLiteral("②")));
        contactButtons_[k - 1] = button;
    }

    const QRect countRect(464, 374, 175, 57);
    countGroup_ = new SkinGroupBox(QStringLiteral(" "), window);
    countGroup_->setGeometry(countRect);
    countGroup_->setBorderColour(kWhite);
    // This text and the count below are only initial; showForTab() replaces both before the group
    // is seen.
    newestTime_ = new SkinLabel(QStringLiteral("最后收录时间：2014年01月01日"), countGroup_);
    newestTime_->setGeometry(inGroup(countRect, 464, 384, 175, 20));
    newestTime_->setColour(kWhite);
    count_ = new SkinLabel(QStringLiteral("共收录个数：1个"), countGroup_);
    count_->setGeometry(inGroup(countRect, 464, 405, 170, 20));
    count_->setColour(kWhite);

    // Called last because it touches all three top widgets, which must exist by then.
    hide();

    // k counts from 1 and status_ from 0, so a k outside 1 and 2 would write past the array. With
    // `this` as context, the connection ends with the panel.
    connect(poller_.get(), &ContactStatusPoller::statusChecked, this, [this](int k, bool online) {
        status_[k - 1]->setText(
            contactStatusText(k, online ? ContactState::Online : ContactState::Offline));
    });
}

InclusionPanel::~InclusionPanel() = default;

void InclusionPanel::startAgreementFetch(ServerFetchQueue& queue) {
    if (agreementAsked_)
        return;
    // Set when the fetch is queued, not when the text arrives, so repeated calls in between queue
    // nothing more. It is not cleared here, so a panel asks once in its life.
    agreementAsked_ = true;
    // Works in two stages: the outer function only decodes the bytes, and the function it returns
    // touches the widgets. The panel may be destroyed in between, so the QPointer is tested in the
    // second stage, right before use.
    queue.fetchServerFile(serverfiles::kInclusionAgreement,
                          [panel = QPointer<InclusionPanel>(this)](const QByteArray& bytes) {
                              return [panel, text = serverText(bytes)] {
                                  if (!panel)
                                      return;
                                  panel->agreement_->setText(text);
                                  emit panel->agreementLoaded();
                              };
                          });
}

void InclusionPanel::hide() {
    agreement_->hide();
    contactGroup_->hide();
    countGroup_->hide();
}

void InclusionPanel::showForTab(int tab) {
    if (tab != 4 && tab != 5) {
        hide();
        return;
    }
    agreement_->show();
    contactGroup_->show();
    countGroup_->show();
    // Without a callback the default counts are shown. For 12 rows, tab 4 shows 12 and tab 5 shows
    // 11.
    const InclusionCounts counts = counts_ ? counts_(tab) : InclusionCounts();
    // The site list's count leaves one row out; an empty list shows 0, not -1.
    const int shown = tab == 5 ? std::max(0, counts.rowCount - 1) : counts.rowCount;
    newestTime_->setText(QStringLiteral("最后收录时间：") + counts.newestTime);
    count_->setText(QStringLiteral("共收录个数：%1个").arg(shown));
}

void InclusionPanel::pollStatus() {
    // Returns no result here; the labels change later, when statusChecked arrives.
    poller_->startCheck();
}

// True only for the panel's own two buttons, which tells the caller that the click is dealt with.
bool InclusionPanel::handleClick(SkinElement* element, ElementKind kind) {
    if (kind != ElementKind::Button)
        return false;
    for (int k = 1; k <= 2; ++k) {
        if (element == static_cast<SkinElement*>(contactButtons_[k - 1])) {
            contact(k);
            return true;
        }
    }
    return false;
}

void InclusionPanel::contact(int k) {
    const QString account = contactAccount(k);
    // Compares the displayed text, so the label must be written through contactStatusText() alone;
    // any other wording would skip the question. Unknown and Online both open the chat directly.
    if (status_[k - 1]->text() == contactStatusText(k, ContactState::Offline)) {
        SkinMessageOptions box;
        box.owner = window_;
        box.text = kOfflineQuestion;
        box.title = QStringLiteral("Tamberlo");
        box.icon = messageicon::Question;
        box.buttonSet = buttonset::YesNo;
        box.defaultButton = 1; // "否(&N)", the rightmost
        if (dialogs().skinMessage(box) == messageanswer::No)
            return;
    }
    openChat(account);
}

} // namespace tamberlo::launcher
