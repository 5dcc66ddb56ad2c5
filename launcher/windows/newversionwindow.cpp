/*
 * Shows the new-version dialog, fills it from a background download and hands over to the updater.
 * Title and release time come from the local update-info copy, so they are there before the
 * download ends. A detached thread fetches the text and posts it to the window through a
 * mutex-guarded mailbox, which the destructor empties; applyContent then runs on the window's own
 * thread. Starting the update only records the wish to end, and execNewVersionWindow acts on it
 * after the dialog is gone.
 */
#include "newversionwindow.h"

#include "common/colour.h"
#include "common/deployment.h"
#include "common/files.h"
#include "common/gbk.h"
#include "common/inifile.h"
#include "common/longlines.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "common/updateinfo.h"
#include "newversioncontent.h"
#include "newversiondialog.h"
#include "platform/shell.h"
#include "skin/balloontip.h"
#include "skin/dialogs.h"
#include "skin/elementkind.h"
#include "skin/modalloops.h"

#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <mutex>
#include <thread>

namespace tamberlo::launcher {
namespace {

const QString kMessageTitle = QStringLiteral("Tamberlo");
constexpr int kErrorIcon = 16;

QString updateInfoValue(const QString& key, const QString& defaultValue = QString()) {
    return readIniValue(runPath(localfiles::kUpdateInfoCopy), updateinfo::kVersionSection, key,
                        defaultValue);
}

// Server text lines end with "\r\n"; the edit box wants "\n".
QString forDisplay(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// How the fetch thread reaches the window: it posts its result only while
// the window exists, and the window cuts the line when it goes.
struct NewVersionWindow::Mailbox {
    // Guards `window`. The thread holds it across both the test and the posting, so the window
    // cannot finish its destruction in between.
    std::mutex mutex;
    NewVersionWindow* window = nullptr;
};

// Members are initialised in the order the class declares them, so `body_` has to be declared
// ahead of the controls that take it as parent.
NewVersionWindow::NewVersionWindow(QWidget* mainWindow)
    : QDialog(mainWindow), mainWindow_(mainWindow), mailbox_(std::make_shared<Mailbox>()),
      body_(new QWidget(this)), content_(new QPlainTextEdit(body_)), spinner_(new QLabel(body_)),
      timer_(new QTimer(this)), link_(new QLabel(body_)), button_(new QPushButton(body_)),
      releaseCaption_(new QLabel(body_)), releaseTime_(new QLabel(body_)) {
    setFixedSize(300, 259);
    // The form's controls are laid out for the small system font (9 pt).
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    // Spans the whole window, so disabling this one widget blocks all the controls while the
    // dialog itself stays enabled.
    body_->setGeometry(0, 0, 300, 259);

    content_->setObjectName(QStringLiteral("编辑框1"));
    content_->setGeometry(2, 2, 290, 178);
    content_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    content_->setEnabled(false);

    spinner_->setObjectName(QStringLiteral("标签3"));
    spinner_->setGeometry(51, 87, 190, 20);
    spinner_->setText(spinnerFrames().first());
    // The spinner lies over the middle of the edit box and must be above it to be seen.
    spinner_->raise();

    timer_->setObjectName(QStringLiteral("时钟1"));
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &NewVersionWindow::spin);
    timer_->start();

    link_->setObjectName(QStringLiteral("超级链接框1"));
    link_->setGeometry(0, 184, 141, 20);
    link_->setTextFormat(Qt::RichText);
    // The target "manual" is only a marker: the label is not set to open links itself, so a click
    // arrives as linkActivated and the address is looked up then.
    link_->setText(
        QStringLiteral("<a href=\"manual\" style=\"color:#0000ee\">如果出现失败请手动下载</a>"));
    link_->setCursor(Qt::PointingHandCursor);
    connect(link_, &QLabel::linkActivated, this, &NewVersionWindow::openManualDownload);

    button_->setObjectName(QStringLiteral("按钮1"));
    button_->setGeometry(166, 182, 125, 44);
    button_->setText(QStringLiteral("在线更新下载"));
    button_->setEnabled(false);
    // Push buttons in a QDialog are auto-default otherwise, and Enter could start the update.
    button_->setAutoDefault(false);
    connect(button_, &QPushButton::clicked, this, &NewVersionWindow::startUpdate);

    releaseCaption_->setObjectName(QStringLiteral("标签1"));
    releaseCaption_->setGeometry(5, 207, 64, 17);
    releaseCaption_->setText(QStringLiteral("发布时间："));

    releaseTime_->setObjectName(QStringLiteral("标签2"));
    releaseTime_->setGeometry(64, 207, 94, 17);

    setWindowTitle(newVersionTitle(updateInfoValue(updateinfo::kNewestVersion)));
    releaseTime_->setText(updateInfoValue(updateinfo::kReleaseTime, kReleaseTimeUnknown));
    if (mainWindow_)
        mainWindow_->installEventFilter(this);
    // The result comes back as a queued call, so applyContent cannot run before the constructor
    // has returned to the event loop.
    startFetch();
}

// The main window may get a new native window while this one is up (its web
// panel starts after the first paint); stay in front of it.
bool NewVersionWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mainWindow_ &&
        (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) {
                raise();
                activateWindow();
            }
        });
    return QDialog::eventFilter(watched, event);
}

NewVersionWindow::~NewVersionWindow() {
    {
        // From here on the thread finds no window and posts nothing. A call posted earlier is
        // discarded by Qt together with its receiver. The inner scope frees the lock before the
        // balloon tip is dealt with.
        std::lock_guard lock(mailbox_->mutex);
        mailbox_->window = nullptr;
    }
    // The button ends the launcher: there is no main window left to point at.
    if (!endRequested_ && mainWindow_ && fileExists(runPath(localfiles::kFirstRunMarker))) {
        const QPoint topLeft = mainWindow_->frameGeometry().topLeft();
        // The offset counts from the frame's corner, title bar included: a main window at (100,
        // 100) puts the tip at (636, 120).
        dialogs().balloonTip(topLeft + QPoint(536, 20), kBalloonText, 0);
        if (BalloonTip* tip = BalloonTip::current())
            tip->stayAbove(mainWindow_);
    }
}

void NewVersionWindow::startFetch() {
    // Needs no lock, because the thread that shares the mailbox does not exist yet.
    mailbox_->window = this;
    // Everything the thread needs is decided here, on the user-interface thread.
    const QString address =
        deployment().updateServer + QString::fromUtf8(serverfiles::kUpdateContent);
    const QString copyPath = runPath(localfiles::kUpdateContentCopy);
    // The thread holds its own share of the mailbox and no pointer to the window, so either may
    // end first. Being detached, it does not make closing wait for the network, and the copy may
    // still be written after the window has gone.
    std::thread([mailbox = mailbox_, address, copyPath] {
        const QByteArray content = fetchAndKeepUpdateContent(address, copyPath);
        // Taken only after the download, so the destructor waits at most for the short posting
        // step.
        std::lock_guard lock(mailbox->mutex);
        if (NewVersionWindow* window = mailbox->window)
            QMetaObject::invokeMethod(
                window, [window, content] { window->applyContent(content); }, Qt::QueuedConnection);
    }).detach();
}

void NewVersionWindow::applyContent(const QByteArray& content) {
    QString text = fromGbk(content);
    // Empty text counts as a failed fetch. The failure text then also goes into the edit box, so
    // it remains readable once the message is closed.
    if (text.isEmpty()) {
        text = kFetchFailedText;
        body_->setEnabled(false);
        SkinMessageOptions box;
        box.owner = this;
        box.text = kFetchFailedText;
        box.title = kMessageTitle;
        box.icon = kErrorIcon;
        box.beep = true;
        box.defaultButton = 1;
        box.buttonSet = buttonset::OK;
        box.centreOnOwner = true;
        box.ownLook = true;
        box.background = argbFromColour(rgbColour(236, 236, 236));
        box.opacity = 200;
        box.styleFlags = titleflag::Icon | titleflag::Title | titleflag::Close;
        box.showEffect = windoweffect::RevealFromTop;
        box.closeEffect = windoweffect::FadeOut;
        // The window may be destroyed while the message box is up; in that case not a single
        // member may be touched afterwards.
        QPointer<NewVersionWindow> self(this);
        dialogs().skinMessage(box);
        if (!self)
            return;
        body_->setEnabled(true);
    }
    spinner_->hide();
    timer_->stop();
    content_->setPlainText(breakLongLines(forDisplay(text)));
    // Enabled after a failed fetch as well, since starting the updater does not depend on the
    // text.
    button_->setEnabled(true);
    content_->setEnabled(true);
}

void NewVersionWindow::spin() {
    spinner_->setText(nextSpinnerFrame(spinner_->text()));
}

// Either starts the updater or, where its file is missing, explains that and opens the manual
// download page. Both ways finish by asking for the launcher to end.
void NewVersionWindow::startUpdate() {
    const QString updater = runPath(localfiles::kUpdater);
    if (fileExists(updater)) {
        shell().startProgram(updater, {QString::fromUtf8(deployment().launchToken)});
    } else {
        SkinMessageOptions box;
        box.owner = mainWindow_;
        box.text = updaterMissingText(updater);
        box.title = kMessageTitle;
        box.icon = kErrorIcon;
        box.beep = true;
        box.ownLook = false; // the main window's skin
        dialogs().skinMessage(box);
        openWebAddress(updateInfoValue(updateinfo::kManualDownload));
    }
    // Set before the dialog closes, because execNewVersionWindow reads it as soon as the modal
    // loop returns, and the destructor uses it to leave out the balloon tip.
    endRequested_ = true;
    accept();
}

void NewVersionWindow::openManualDownload() {
    openWebAddress(updateInfoValue(updateinfo::kManualDownload));
}

void execNewVersionWindow(QWidget* mainWindow, std::function<void()> endLauncher) {
    // A guarded pointer, since the main window owns the dialog and may take it along during the
    // modal loop. It is then null: `end` stays false and the delete does nothing.
    QPointer<NewVersionWindow> window = new NewVersionWindow(mainWindow);
    execDialog(*window);
    // Read before the delete below, while the object still exists.
    const bool end = window && window->endRequested();
    delete window.data();
    // The main window owns this one, so it goes first, then the launcher.
    if (end && endLauncher)
        endLauncher();
}

} // namespace tamberlo::launcher
