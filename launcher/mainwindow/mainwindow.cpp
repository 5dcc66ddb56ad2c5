#include "mainwindow.h"

#include "common/colour.h"
#include "common/deployment.h"
#include "common/files.h"
#include "common/filesreadahead.h"
#include "common/rundir.h"
#include "common/version.h"
#include "launcher/catalogue/listmenus.h"
#include "launcher/catalogue/toolcatalogue.h"
#include "launcher/mainwindow/closerequest.h"
#include "launcher/mainwindow/inclusionpanel.h"
#include "launcher/mainwindow/menuset.h"
#include "launcher/mainwindow/sharearea.h"
#include "launcher/mainwindow/trayicon.h"
#include "launcher/startup/contactstatus.h"
#include "launcher/startup/homepagedata.h"
#include "launcher/startup/startskin.h"
#include "launcher/startup/versioncheck.h"
#include "launcher/windows/aboutwindow.h"
#include "launcher/windows/appearancewindow.h"
#include "launcher/windows/launchericon.h"
#include "launcher/windows/settingswindow.h"
#include "launcher/windows/sidewebpanel.h"
#include "skin/balloontip.h"
#include "skin/dialogs.h"
#include "skin/navigationtab.h"
#include "skin/picturecache.h"
#include "skin/popupmenu.h"
#include "skin/skingroupbox.h"
#include "skin/skinhyperlink.h"
#include "skin/skinlabel.h"
#include "skin/skintextbox.h"
#include "skin/skintitlebutton.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

// Start-up milestones for timing runs: QT_LOGGING_RULES="tamberlo.startup.info=true".
Q_LOGGING_CATEGORY(lcStartup, "tamberlo.startup", QtWarningMsg)

namespace tamberlo::launcher {

namespace {

const quint32 kWhite = argbFromColour(rgbColour(255, 255, 255));
constexpr int kPageTop = 96;
constexpr int kStyleFlags = titleflag::Icon | titleflag::Title | titleflag::Close |
                            titleflag::Minimise | titleflag::Menu | titleflag::Appearance;
static_assert(kStyleFlags == 119);

const char16_t* const kTabCaptions[] = {u"首页",     u"扣扣辅助", u"恶搞娱乐",
                                        u"外部文件", u"名站导航", u"关于我们"};

SkinLabel* whiteLabel(const QString& text, QWidget* parent, QRect geometry) {
    auto* label = new SkinLabel(text, parent);
    label->setGeometry(geometry);
    label->setColour(kWhite);
    return label;
}

QString tabFacePath() {
    return currentDirPath(u"UI\\Navigation\\toolbar_hover.png");
}

QString tabIconPath(int i) {
    static const char kLetters[] = "abcdef";
    return currentDirPath(QStringLiteral("UI\\Navigation\\%1.png").arg(QChar(kLetters[i - 1])));
}

} // namespace

void MainWindow::preloadPictures() {
    // In the order the window's construction uses them, the skin last: the
    // construction sets it last, so that its decoding (the longest by far)
    // runs while the rest of the window is built.
    QStringList files{tabFacePath()};
    for (int i = 1; i <= TabCount; ++i)
        files << tabIconPath(i);
    files << ShareArea::pictureFiles() << ToolCatalogue::builtInIconFiles() << startSkinPath();
    // The construction takes these bytes instead of reading the files again,
    // and finds their pictures decoded or being decoded. The decoding runs on
    // the same worker, made here: a thread started while the fetch worker
    // loads libcurl would wait for that load (the loader's lock).
    readFilesAhead(files, [](const QList<QByteArray>& bytes) {
        QList<QByteArray> pictures{launcherIconPicture(), SideWebPanel::placeholderPicture()};
        return skinpaint::PictureCache::instance().decodeOnWorker(pictures << bytes);
    });
}

MainWindow::MainWindow() : MainWindow(loadHomePageData()) {
}

MainWindow::MainWindow(const HomePageData& home) : MainWindow(BeforeServerAnswers{}) {
    complete(home);
}

void MainWindow::complete(const HomePageData& home) {
    feedback_->setTarget(feedbackAddress());
    showHomePageData(home);
    catalogue_->fetchServerLists();
}

MainWindow::MainWindow(BeforeServerAnswers) {
    setWindowTitle(QStringLiteral("Tamberlo"));
    setWindowIcon(launcherIcon());
    resize(Width, Height);
    move(50, 50);

    // 1. The skin host; its picture is set once the window's parts are made.
    setStyleFlags(kStyleFlags);
    connect(this, &SkinWindow::elementClicked, this, &MainWindow::dispatchClick);
    connect(this, &SkinWindow::titleButtonClicked, this, [this](int number) {
        if (number != titleflag::Appearance)
            return;
        if (BalloonTip* tip = BalloonTip::current())
            tip->close(); // the hint has been followed
        if (openAppearance_)
            openAppearance_(false);
    });

    // 2. Feedback link and title label.
    buildTitleBar();

    // 3. The side web panel, a child of the main window.
    sidePanel_ = new SideWebPanel(deployment().webRadioPage, this);
    sidePanel_->move(13, 110);
    sidePanel_->hide();

    // 4. Navigation bar and pages; 5. the home page (its texts come with
    // the server's answers).
    buildNavigation();
    buildHomePage();
    // Then pages 2 to 5, whose external-files list and site list are asked
    // for once the server answers.
    catalogue_ = new ToolCatalogue(this, {pages_[1], pages_[2], pages_[3], pages_[4]},
                                   ToolCatalogue::ServerLists::FetchLater);
    connect(this, &SkinWindow::elementClicked, catalogue_, &ToolCatalogue::handleClick);
    connect(this, &SkinWindow::elementDoubleClicked, catalogue_, &ToolCatalogue::handleDoubleClick);
    hooks_.clearListSelections = [c = catalogue_] { c->clearListSelections(); };
    hooks_.redrawGrid = [c = catalogue_] { c->redrawGrid(); };

    // The inclusion panel, the popup menus and the tray icon are made right
    // after the first paint (or when first asked for): none of them is seen
    // in the first picture.
    hooks_.hideInclusionPanel = [this] {
        if (inclusion_)
            inclusion_->hide();
    };
    hooks_.showInclusionPanel = [this](int tab) { inclusionPanel()->showForTab(tab); };
    connect(this, &SkinWindow::titleButtonClicked, this, [this](int number) {
        if (number == titleflag::Menu)
            showMainMenu();
    });

    // 7. Tips of the title-bar buttons (the menu button has none).
    setTitleButtonTip(titleflag::Close, QStringLiteral("关闭"));
    setTitleButtonTip(titleflag::Minimise, QStringLiteral("最小化"));
    setTitleButtonTip(titleflag::Appearance, QStringLiteral("更换外观"));

    // The keyboard: F10 or Alt alone opens the main menu; Escape closes
    // the other windows but not this one.
    setClosesOnEscape(false);
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, &MainWindow::showMainMenuFromKeyboard);
    qApp->installEventFilter(this);

    // 9. What a close request does (8, the tray icon, comes after the first paint).
    setCloseHook([this] {
        // A second request while the exit question is up (the tray's menu
        // stays reachable) waits for the answer to the first.
        if (decidingClose_)
            return false;
        decidingClose_ = true;
        const CloseOutcome outcome = decideCloseRequest(this);
        decidingClose_ = false;
        switch (outcome) {
        case CloseOutcome::Stay:
            return false;
        case CloseOutcome::Toggle:
            toggleVisibility();
            return false;
        case CloseOutcome::End:
            break;
        }
        return true;
    });

    // 10. The side web panel becomes visible with the home page.
    sidePanel_->show();
    sidePanel_->raise();

    // The current skin picture, or the colour chosen last. Set last, as it
    // is decoded last (preloadPictures): nothing above draws or measures it.
    const StartSkin skin = loadStartSkin();
    setSkin(skin.picture, skin.colour);
    // Every file read ahead for this window has been taken.
    dropFilesReadAhead();

    openAbout_ = [] { execAboutWindow(nullptr); };
    openSettings_ = [this] { execSettingsWindow(this); };
    openAppearance_ = [this](bool modal) {
        if (modal)
            execAppearanceWindow(this);
        else
            openAppearanceWindow(this);
    };
}

MainWindow::~MainWindow() {
    // No icon is left behind in the notification area.
    delete tray_;
}

void MainWindow::buildAfterFirstPaint() {
    if (builtAfterFirstPaint_)
        return;
    builtAfterFirstPaint_ = true;
    // The inclusion panel after the pages; its agreement is fetched after
    // the list files, on the same worker.
    inclusion_ = std::make_unique<InclusionPanel>(this);
    inclusion_->setCountsProvider([c = catalogue_](int tab) {
        return tab == 4 ? InclusionCounts{c->externalNewestTime(), c->externalRowCount()}
                        : InclusionCounts{c->siteNewestTime(), c->siteRowCount()};
    });
    inclusion_->startAgreementFetch(catalogue_->fetchQueue());
    // "时钟1" ticks every period; its first tick comes at a random moment
    // of the first period, so launchers started together spread their polls.
    statusTimer_ = new QTimer(this);
    statusTimer_->setInterval(firstStatusTickDelayMs());
    connect(statusTimer_, &QTimer::timeout, inclusion_.get(), [this] {
        if (statusTimer_->interval() != kStatusPollPeriodMs)
            statusTimer_->setInterval(kStatusPollPeriodMs);
        inclusion_->pollStatus();
    });
    statusTimer_->start();

    // 6. The popup menus: the main menu and its help submenu, then the two
    // list menus that the catalogue pops up.
    MenuSet::Actions actions;
    actions.toggleMainWindow = [this] { toggleVisibility(); };
    actions.openAppearance = [this] {
        if (openAppearance_)
            openAppearance_(true);
    };
    actions.openSettings = [this] {
        if (openSettings_)
            openSettings_();
    };
    actions.exit = [this] { close(); };
    actions.openAbout = [this] {
        if (openAbout_)
            openAbout_();
    };
    menus_ = new MenuSet(std::move(actions), this);
    const ListMenus lists = buildListMenus(this, catalogue_->listMenuActions());
    menus_->externalListMenu = lists.externalFiles;
    menus_->siteListMenu = lists.sites;
    catalogue_->setListMenus(lists);

    // 8. The tray icon.
    tray_ = new TrayIcon([this] { toggleVisibility(); }, [this] { showMainMenu(); }, this);
    trayWatch_ = new QTimer(this);
    trayWatch_->setInterval(1000);
    connect(trayWatch_, &QTimer::timeout, this, &MainWindow::checkTrayWhileHidden);
}

InclusionPanel* MainWindow::inclusionPanel() {
    buildAfterFirstPaint();
    return inclusion_.get();
}

QTimer* MainWindow::statusTimer() {
    buildAfterFirstPaint();
    return statusTimer_;
}

MenuSet* MainWindow::menus() {
    buildAfterFirstPaint();
    return menus_;
}

TrayIcon* MainWindow::trayIcon() {
    buildAfterFirstPaint();
    return tray_;
}

bool MainWindow::hiddenToTray() const {
    return !isVisible() || (isMinimized() && !TrayIcon::available());
}

void MainWindow::toggleVisibility() {
    buildAfterFirstPaint();
    if (!hiddenToTray()) {
        menus_->setWindowShownLabel(false);
        if (TrayIcon::available()) {
            hide();
            trayWatch_->start();
        } else {
            // Nothing could bring a hidden window back: the taskbar can.
            showMinimized();
        }
        sidePanel_->setPageDiscarded(true);
    } else {
        trayWatch_->stop();
        menus_->setWindowShownLabel(true);
        sidePanel_->setPageDiscarded(false);
        showNormal();
        raise();
        activateWindow();
    }
}

void MainWindow::checkTrayWhileHidden() {
    if (isVisible() || TrayIcon::available())
        return;
    // The notification area has gone with the window in it.
    trayWatch_->stop();
    showMinimized();
}

void MainWindow::changeEvent(QEvent* event) {
    SkinWindow::changeEvent(event);
    // Restored by the taskbar after it was minimised in place of hiding: the
    // window is seen again, with its page.
    if (event->type() == QEvent::WindowStateChange && menus_ && isVisible() && !isMinimized() &&
        sidePanel_->pageDiscarded()) {
        menus_->setWindowShownLabel(true);
        sidePanel_->setPageDiscarded(false);
    }
}

void MainWindow::showMainMenu() {
    buildAfterFirstPaint();
    menus_->mainMenu->popupAtCursor();
}

void MainWindow::showMainMenuFromKeyboard() {
    buildAfterFirstPaint();
    QPoint at = mapToGlobal(QPoint(width() / 2, TitleBarHeight));
    if (SkinTitleButton* button = titleButton(titleflag::Menu))
        at = button->mapToGlobal(QPoint(0, button->height()));
    PopupMenu* menu = menus_->mainMenu;
    menu->popup(at);
    if (!menu->menu()->actions().isEmpty())
        menu->menu()->setActiveAction(menu->menu()->actions().constFirst());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Alt pressed and released with no other key between, in this window.
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (widget && widget->window() == this && !key->isAutoRepeat()) {
            if (type == QEvent::KeyPress) {
                // Alt's own press may or may not carry its modifier.
                altAlone_ = key->key() == Qt::Key_Alt && !(key->modifiers() & ~Qt::AltModifier);
            } else if (key->key() == Qt::Key_Alt && altAlone_) {
                altAlone_ = false;
                QTimer::singleShot(0, this, &MainWindow::showMainMenuFromKeyboard);
            }
        }
    } else if (type == QEvent::MouseButtonPress) {
        altAlone_ = false;
    }
    return SkinWindow::eventFilter(watched, event);
}

void MainWindow::buildTitleBar() {
    feedback_ = new SkinHyperlink(QStringLiteral("反馈"), this);
    feedback_->setGeometry(490, 8, 30, 20);
    feedback_->setToolTip(QStringLiteral("我要反馈"));
    feedback_->setTextEffect(texteffect::Halo);
    feedback_->setHandCursor(true);
    feedback_->setColour(kWhite);

    title_ = whiteLabel(QStringLiteral("Tamberlo  ") + kOwnVersion, this, QRect(28, 10, 300, 20));
    title_->setBold(true);
    title_->setTextEffect(texteffect::Halo);
}

void MainWindow::buildNavigation() {
    const QByteArray faces = takeFileReadAhead(tabFacePath());
    for (int i = 1; i <= TabCount; ++i) {
        auto* t = new NavigationTab(QString::fromUtf16(kTabCaptions[i - 1]), this);
        t->setGeometry((i - 1) * 80 + 10, 30, 80, 75);
        t->setCaptionColour(kWhite);
        t->setBold(true);
        t->setIcon(takeFileReadAhead(tabIconPath(i)));
        t->setFacePicture(faces);
        tabs_[i - 1] = t;
        if (i <= PageCount) {
            auto* p = new SkinGroupBox(QStringLiteral(" "), this);
            p->setGeometry(0, kPageTop, width(), height() - kPageTop);
            p->setBorderColour(kWhite);
            p->setVisible(i == 1);
            p->setAccessibleName(t->caption()); // a screen reader names the page by its tab
            pages_[i - 1] = p;
        }
    }
    tabs_[0]->setSelected(true);
    // The tabs sit over the top edge of the pages.
    for (NavigationTab* t : tabs_)
        t->raise();
}

void MainWindow::buildHomePage() {
    SkinGroupBox* home = pages_[0];
    const QPoint origin(0, kPageTop); // element positions below are window positions
    auto at = [&](int x, int y, int w, int h) { return QRect(QPoint(x, y) - origin, QSize(w, h)); };

    announcement_ = new SkinTextBox(home);
    announcement_->setGeometry(at(433, 110, 207, 184));
    announcement_->setMultiLine(true);
    announcement_->setReadOnly(true);
    announcement_->setAccessibleName(QStringLiteral("公告"));

    address_ = whiteLabel(QString(), home, at(10, height() - 30, 420, 20));
    address_->setTextEffect(texteffect::Shadow);

    sharePanel_ = new SkinGroupBox(QStringLiteral(" "), home);
    sharePanel_->setGeometry(at(432, 295, 209, 142));
    sharePanel_->setBorderColour(kWhite);
    shareLabel_ =
        whiteLabel(QStringLiteral("分享到："), sharePanel_, QRect(435 - 432, 393 - 295, 50, 20));
    shareArea_ = std::make_unique<ShareArea>(sharePanel_, QPoint(432, 295));

    const QString texts[] = {
        QStringLiteral("当前使用版本：") + kOwnVersion,
        QString(),
        QStringLiteral("服务器最新版本更新时间："),
        QString(),
    };
    for (int i = 0; i < 4; ++i)
        versionLabels_[i] = whiteLabel(texts[i], home, at(432, 300 + i * 20, 209, 20));
}

void MainWindow::showHomePageData(const HomePageData& data) {
    announcement_->setText(data.announcement);
    address_->setText(data.addressLine);
    versionLabels_[1]->setText(QStringLiteral("服务器最新版本：") + data.serverVersion);
    versionLabels_[3]->setText(data.releaseTime);
}

void MainWindow::present() {
    // 11. Reveal from the top; fade out when closed.
    // The keyboard starts on the tab of the page shown.
    tabs_[currentPage_]->setFocus(Qt::OtherFocusReason);
    showWithEffect(windoweffect::RevealFromTop, 200);
    setCloseEffect(windoweffect::FadeOut);
    // 12. The skin hint, unless the new-version window takes its place.
    if (showSkinHintAtStart()) {
        dialogs().balloonTip(QPoint(x() + 536, y() + 20),
                             QStringLiteral("亲，试试点这里吧，选择您喜欢的皮肤吧！"), 0);
        // The browser panel starting after the first paint gives this window
        // a new native window, stacked above the balloon: keep it on top.
        if (BalloonTip* tip = BalloonTip::current())
            tip->stayAbove(this);
    }
}

void MainWindow::paintEvent(QPaintEvent* event) {
    SkinWindow::paintEvent(event);
    if (!painted_) {
        painted_ = true;
        qCInfo(lcStartup, "first paint");
        // Start the browser engine only after this picture is on the screen.
        QTimer::singleShot(0, this, [this] {
            saveFirstFrame();
            buildAfterFirstPaint();
            qCInfo(lcStartup, "menus, tray and inclusion panel made");
            sidePanel_->startBrowser();
            qCInfo(lcStartup, "browser started");
            emit firstPainted();
        });
    }
}

void MainWindow::saveFirstFrame() {
    // For comparing start-up changes: the window as its first paint drew it,
    // all of it (the reveal effect shows only its top row yet).
    const QString file = qEnvironmentVariable("TAMBERLO_FIRST_FRAME");
    if (file.isEmpty())
        return;
    QImage frame(size(), QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    render(&frame, {}, QRegion(rect()),
           QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    frame.save(file);
}

void MainWindow::activateTab(int i) {
    if (i >= 1 && i <= PageCount) {
        sidePanel_->hide();
        if (hooks_.hideInclusionPanel)
            hooks_.hideInclusionPanel();
        for (SkinGroupBox* p : pages_)
            p->hide();
        pages_[i - 1]->show();
        currentPage_ = i - 1;
        if (hooks_.clearListSelections)
            hooks_.clearListSelections();
        if (i == 1)
            sidePanel_->show();
        if (i == 3 && hooks_.redrawGrid)
            hooks_.redrawGrid();
        if ((i == 4 || i == 5) && hooks_.showInclusionPanel)
            hooks_.showInclusionPanel(i);
        for (int k = 0; k < TabCount; ++k)
            tabs_[k]->setSelected(k == i - 1);
        return;
    }
    if (i == AboutTab) {
        // The page stays; so does its tab.
        tabs_[AboutTab - 1]->setSelected(false);
        tabs_[currentPage_]->setSelected(true);
        if (openAbout_)
            openAbout_();
    }
}

void MainWindow::dispatchClick(SkinElement* element, ElementKind kind) {
    if (kind == ElementKind::IconButton && shareArea_->handleClick(element))
        return;
    if (kind == ElementKind::Button && inclusion_ && inclusion_->handleClick(element, kind))
        return;
    if (kind != ElementKind::NavigationTab)
        return; // menu and appearance buttons, grid buttons: their own handlers
    for (int i = 1; i <= TabCount; ++i)
        if (element == tabs_[i - 1])
            activateTab(i);
}

} // namespace tamberlo::launcher
