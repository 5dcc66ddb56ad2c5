/*
 * Lays out the updater's window and connects it to the session and the content fetch. The
 * constructor makes all connections, and begin() then starts the work, so early messages already
 * find their handler. From then on a timer polls the session for the progress, while messages, the
 * rejected build and the end arrive as signals. The session belongs to the caller and must outlive
 * the window.
 */
#include "updaterwindow.h"

#include "common/longlines.h"
#include "platform/shell.h"
#include "progresslabel.h"
#include "skin/dialogs.h"
#include "updatecontentfetch.h"
#include "updatertexts.h"
#include "updatesession.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

namespace tamberlo::updater {

UpdaterWindow::UpdaterWindow(UpdateSession& session, QWidget* parent)
    : QWidget(parent), session_(session), content_(new QPlainTextEdit(this)),
      link_(new QLabel(this)), bar_(new QProgressBar(this)), label_(new QLabel(this)),
      timer_(new QTimer(this)), contentFetch_(new UpdateContentFetch(this)) {
    setWindowTitle(kWindowTitle);
    setFixedSize(349, 212);
    // The form's controls are laid out for the small system font (9 pt).
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);

    content_->setObjectName(QStringLiteral("编辑框1"));
    content_->setGeometry(5, 5, 334, 133);
    content_->setReadOnly(true);
    content_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    link_->setObjectName(QStringLiteral("超级链接框1"));
    link_->setGeometry(101, 142, 239, 13);
    QFont linkFont = font();
    linkFont.setPixelSize(11); // the link is only 13 pixels high
    link_->setFont(linkFont);
    link_->setTextFormat(Qt::RichText);
    // The target "manual" is only a placeholder: a click emits linkActivated, and the handler
    // opens manualAddress_ instead.
    link_->setText(QStringLiteral("<a href=\"manual\" style=\"color:#0000ee\">%1</a>")
                       .arg(kManualLinkText.toHtmlEscaped()));
    link_->setCursor(Qt::PointingHandCursor);
    connect(link_, &QLabel::linkActivated, this, &UpdaterWindow::openManualDownload);

    bar_->setObjectName(QStringLiteral("进度条1"));
    bar_->setGeometry(5, 159, 248, 21);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);

    label_->setObjectName(QStringLiteral("标签1"));
    label_->setGeometry(263, 155, 73, 26);
    label_->setText(kInitialProgressLabel);

    timer_->setObjectName(QStringLiteral("时钟1"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &UpdaterWindow::tick);
    timer_->start();

    // The box blocks inside the signal, so the session goes on only after the user has answered.
    connect(&session_, &UpdateSession::messageRequested, this, [](const QString& text) {
        dialogs().plainMessage(text, kMessageTitle, PlainIcon::Error);
    });
    connect(&session_, &UpdateSession::buildRejected, this, &UpdaterWindow::tellBuildRejected);
    // The session emits buildRejected before finished, so the window closes only once that box has
    // been answered.
    connect(&session_, &UpdateSession::finished, this, &QWidget::close);
    connect(contentFetch_, &UpdateContentFetch::fetched, this,
            [this](const QString& text) { content_->setPlainText(breakLongLines(text)); });
}

void UpdaterWindow::begin() {
    setFocus();
    session_.start();
    // Read once and kept, so the link and the rejection box use the same address.
    manualAddress_ = session_.manualDownloadAddress();
    contentFetch_->start();
}

void UpdaterWindow::tick() {
    const qint64 total = session_.totalLength();
    bar_->setValue(progressPosition(session_.doneLength(), total));
    // The position is read back from the bar, so both show the same number. QProgressBar ignores
    // values outside 0 to 100 and keeps the former one.
    label_->setText(progressLabelText(bar_->value(), session_.doneLength(), total));
    // Starts from the window's font, not the label's own, so the shrinking does not add up from
    // tick to tick.
    label_->setFont(progressLabelFont(font(), label_->contentsRect().size(), label_->text(), total));
}

void UpdaterWindow::openManualDownload() {
    openWebAddress(manualAddress_);
}

// The box of a build that failed the check; the manual download page is
// opened once it is answered (web addresses only).
void UpdaterWindow::tellBuildRejected() {
    // Decided once for both uses: the text announces the page exactly when it will be opened.
    const bool offerPage = isWebAddress(manualAddress_);
    QString text = kBuildRejectedText;
    if (offerPage)
        text += QStringLiteral("\r\n") + kBuildRejectedManualText + QStringLiteral("\r\n") +
                manualAddress_.trimmed();
    dialogs().plainMessage(text, kMessageTitle, PlainIcon::Error);
    // Reached only after the box has been closed, as plainMessage blocks until then.
    if (offerPage)
        openWebAddress(manualAddress_);
}

} // namespace tamberlo::updater
