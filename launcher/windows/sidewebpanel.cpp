#include "sidewebpanel.h"

#include "common/deployment.h"
#include "common/files.h"
#include "launcher/windows/browserengine.h"
#include "launcher/windows/radiobrowserprocess.h"
#include "platform/shell.h"
#include "skin/picturecache.h"
#include "skin/skinhyperlink.h"
#include "skin/skinlabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace tamberlo::launcher {

namespace {

constexpr quint32 kFrameColour = 0xB4FFFFFF;
// The browser's area, 417x184 from the panel's corner; the program's window
// is held in the part inside the frame lines, which would otherwise be
// covered by it, and keeps the whole width for its page.
constexpr QRect kBrowserArea(0, 0, 417, 184);
constexpr QRect kFrameInside(2, 2, 413, 180);

} // namespace

SideWebPanel::SideWebPanel(const QString& radioPage, QWidget* parent)
    : QWidget(parent), radioPage_(radioPage) {
    resize(Width, Height);

    placeholder_ = new QLabel(this);
    placeholder_->setGeometry(2, 2, 413, 180);
    placeholder_->setPixmap(
        QPixmap::fromImage(skinpaint::PictureCache::instance().picture(placeholderPicture())));
    placeholder_->setScaledContents(true);
    if (!browserEngineBuilt()) {
        // No browser inside: the picture stands for the page, which a click
        // opens in the default browser.
        placeholder_->setCursor(Qt::PointingHandCursor);
        placeholder_->installEventFilter(this);
    }

    const QRect lines[] = {QRect(0, 0, 421, 2), QRect(-1, 182, 421, 2), QRect(0, 0, 2, 184),
                           QRect(415, 0, 2, 184)};
    for (const QRect& r : lines) {
        auto* line = new SkinLabel(QString(), this);
        line->setGeometry(r);
        line->setBackgroundColour(kFrameColour);
    }

    auto* forumCaption = new SkinLabel(QStringLiteral("官方论坛："), this);
    forumCaption->setGeometry(180, 282, 57, 20);
    forumCaption->setColour(0xFEFFFFFF);
    link_ = new SkinHyperlink(deployment().sidePanelLink, this);
    link_->setGeometry(239, 282, 174, 20);
    link_->setTarget(deployment().sidePanelLink);
    link_->setColour(0xFEFFFFFF);
}

QByteArray SideWebPanel::placeholderPicture() {
    return readWholeFile(QStringLiteral(":/launcher/placeholder.png"));
}

SideWebPanel::~SideWebPanel() {
    // The browser program ends before the window that holds its window.
    delete process_;
    process_ = nullptr;
}

void SideWebPanel::startBrowser() {
    if (view_ || process_)
        return;
    if (canHoldBrowserProgram() && startBrowserProgram())
        return;
    startBrowserModule();
}

bool SideWebPanel::startBrowserProgram() {
    if (RadioBrowserProcess::program().isEmpty())
        return false;
    // The frame is a native window for the program's window to live in;
    // the widgets beside it stay drawn in the main window's own.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    frame_ = new QWidget(this);
    frame_->setGeometry(kFrameInside);
    frame_->setAttribute(Qt::WA_NativeWindow);
    // Unseen until the radio page is there: the placeholder is in front.
    frame_->hide();
    frame_->installEventFilter(this);
    process_ = new RadioBrowserProcess(this);
    restart_ = new QTimer(this);
    restart_->setSingleShot(true);
    restart_->setInterval(RestartDelayMs);
    connect(restart_, &QTimer::timeout, this, &SideWebPanel::startProgramInFrame);
    connect(process_, &RadioBrowserProcess::loaded, this, &SideWebPanel::browserLoaded);
    connect(process_, &RadioBrowserProcess::ended, this, &SideWebPanel::browserEnded);
    startProgramInFrame();
    return true;
}

void SideWebPanel::startProgramInFrame() {
    // The program's window covers the whole browser area, frame lines and
    // all, so the page is laid out as wide as the panel is.
    process_->start(frame_->winId(), kBrowserArea.translated(-kFrameInside.topLeft()), radioPage_);
}

void SideWebPanel::startBrowserModule() {
    const auto create = browserModule().create;
    if (!create)
        return;
    view_ = create(this);
    view_->setGeometry(kBrowserArea);
    // The browser's own menu never opens; the page still gets its clicks.
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->lower(); // behind the placeholder and the frame lines
    connect(view_, SIGNAL(loadFinished(bool)), this, SLOT(loadFinished(bool)));
    view_->show();
    view_->setProperty("url", QUrl(radioPage_));
}

void SideWebPanel::setPageDiscarded(bool discarded) {
    if (process_) {
        if (discarded == discarded_)
            return;
        discarded_ = discarded;
        frame_->hide();
        placeholder_->show();
        restart_->stop();
        if (discarded)
            process_->stop();
        else
            restart_->start();
        return;
    }
    const auto setDiscarded = browserModule().setDiscarded;
    if (!view_ || !setDiscarded || discarded == discarded_)
        return;
    discarded_ = discarded;
    setDiscarded(view_, discarded);
}

void SideWebPanel::browserLoaded(bool ok, const QString& address) {
    // An error page or a redirect leaves the placeholder in front.
    if (!ok || address != radioPage_ || frame_->isVisibleTo(this))
        return;
    placeholder_->hide();
    frame_->show();
    emit radioPageShown();
}

void SideWebPanel::browserEnded() {
    // The program failed; the placeholder takes its place until the panel is
    // shown again after being hidden.
    frame_->hide();
    placeholder_->show();
}

bool SideWebPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == placeholder_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        placeholder_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        openWebAddress(radioPage_);
        return true;
    }
    // A new native window for the frame takes the program's window with the
    // old one: the program starts again inside the new one.
    if (watched == frame_ && event->type() == QEvent::WinIdChange && process_ &&
        process_->running() && frame_->internalWinId() != 0) {
        frame_->hide();
        placeholder_->show();
        startProgramInFrame();
    }
    return QWidget::eventFilter(watched, event);
}

void SideWebPanel::loadFinished(bool ok) {
    // An error page or a redirect leaves the placeholder in front.
    if (!ok || !view_ || view_->property("url").toUrl().toString() != radioPage_)
        return;
    placeholder_->hide();
    emit radioPageShown();
}

} // namespace tamberlo::launcher
