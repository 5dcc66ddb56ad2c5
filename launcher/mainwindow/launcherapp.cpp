#include "launcherapp.h"

#include "common/colour.h"
#include "common/filesreadahead.h"
#include "common/qttranslation.h"
#include "launcher/mainwindow/mainwindow.h"
#include "launcher/startup/startupfetches.h"
#include "launcher/windows/newversionwindow.h"
#include "launcher/windows/radiobrowserprocess.h"
#include "platform/terminationsignals.h"
#include "skin/dialogs.h"
#include "skin/elementkind.h"
#include "skin/modalloops.h"
#include "skin/picturecache.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace tamberlo::launcher {

namespace {

// How often the end looks again for modal windows that are still closing.
constexpr int kModalEndCheckMs = 50;

} // namespace

LauncherApp::LauncherApp() = default;

LauncherApp::LauncherApp(StartupFetches* fetches) : fetches_(fetches) {
}

LauncherApp::~LauncherApp() {
    delete signals_;
    // When the launcher ends early, the main window's pictures may still be
    // read or decoding; that uses Qt, so it must finish before the
    // application object.
    dropFilesReadAhead();
    skinpaint::PictureCache::instance().waitForBackgroundWork();
}

StartupResult LauncherApp::start() {
    qCInfo(lcStartup, "start-up sequence");
    StartupResult r;
    if (fetches_) {
        // The window is built while the server's first answers are on their
        // way (often they come later than the fonts are ready); nothing of it
        // is shown, nor asked of the server, before the update information is
        // in and kept.
        builtAhead_ = std::make_unique<MainWindow>(MainWindow::BeforeServerAnswers{});
        qCInfo(lcStartup, "main window built");
        r = runStartupSequence(*this, fetches_->updateInfo(), UpdateInfoCopy::Written);
    } else {
        r = runStartupSequence(*this);
    }
    if (r == StartupResult::ServerUnreachable)
        ended_ = true;
    return r;
}

SkinMessageOptions LauncherApp::serverUnreachableBox() {
    SkinMessageOptions o;
    o.owner = nullptr; // centred on the screen's work area
    o.text = serverUnreachableText();
    o.title = QStringLiteral("Tamberlo");
    o.icon = messageicon::Error;
    o.buttonSet = buttonset::OK;
    o.defaultButton = 1;
    o.beep = true;
    o.ownLook = true;
    o.background = argbFromColour(0xECECEC);
    o.opacity = 200;
    o.styleFlags = titleflag::Icon | titleflag::Title | titleflag::Close;
    o.showEffect = windoweffect::RevealFromTop;
    o.closeEffect = windoweffect::FadeOut;
    return o;
}

void LauncherApp::showServerUnreachable() {
    builtAhead_.reset(); // never shown
    installQtChineseTranslation();
    dialogs().skinMessage(serverUnreachableBox());
}

void LauncherApp::createMainWindow() {
    qCInfo(lcStartup, "update information kept");
    if (builtAhead_) {
        mainWindow_ = std::move(builtAhead_);
        mainWindow_->complete(
            homePageData(fetches_->announcement(), fetches_->addressLookupPage()));
        qCInfo(lcStartup, "home page filled in");
    } else {
        mainWindow_ = std::make_unique<MainWindow>();
        qCInfo(lcStartup, "main window built");
    }
    // The launcher lives on in the tray with no window shown; it ends when
    // the main window has closed, not with its last window.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own texts in Chinese, loaded once the first picture is out.
    QObject::connect(mainWindow_.get(), &MainWindow::firstPainted, mainWindow_.get(),
                     [] { installQtChineseTranslation(); });
    QObject::connect(mainWindow_.get(), &SkinWindow::closed, mainWindow_.get(), [this] {
        QMetaObject::invokeMethod(
            qApp, [this] { afterMainWindowClosed(); }, Qt::QueuedConnection);
    });
    mainWindow_->present();
}

void LauncherApp::openNewVersionWindow() {
    execNewVersionWindow(mainWindow_.get(), [this] { endLauncher(); });
}

void LauncherApp::endOnTerminationSignals() {
    if (signals_)
        return;
    signals_ = new TerminationSignals;
    QObject::connect(signals_, &TerminationSignals::requested, signals_, [this] { terminate(); });
}

void LauncherApp::terminate() {
    if (ended_)
        return;
    if (mainWindow_)
        mainWindow_->hide();
    afterMainWindowClosed();
}

void LauncherApp::afterMainWindowClosed() {
    // A close can come while a modal window's loop runs (the tray's menu, a
    // signal): those windows are held by the code running their loops, under
    // the main window. Their loops end first, and the main window goes once
    // that code has returned.
    if (ended_)
        return;
    if (ModalLoop::anyRunning()) {
        ModalLoop::endAll();
        QTimer::singleShot(kModalEndCheckMs, qApp, [this] { afterMainWindowClosed(); });
        return;
    }
    if (!mainWindow_) {
        // Ended before the main window was made: the start-up returns.
        ended_ = true;
        return;
    }
    mainWindowClosed();
}

void LauncherApp::mainWindowClosed() {
    // The window's destruction takes the tray icon along; then the program
    // ends with exit code 0.
    mainWindow_.reset();
    ended_ = true;
    if (onMainWindowGone_)
        onMainWindowGone_();
    // The browser program has its grace to end on its own; the loop runs on
    // until it has gone (or was killed), with nothing left on the screen.
    RadioBrowserProcess::whenAllEnded(qApp, [] { QCoreApplication::exit(0); });
}

void LauncherApp::endLauncher() {
    mainWindow_.reset();
    ended_ = true;
}

} // namespace tamberlo::launcher
