/*
 * Builds one skinned window whose five pages lie on top of each other and show the kit's elements,
 * and reacts to clicks on them. The constructor makes the tabs and empty pages, has the build
 * methods fill the pages, and connects elementClicked last; dispatchClick then turns a tab click
 * into showPage and a title-bar click into a menu or a new look. Tabs and pages share one index,
 * looks and their overlays another. Construction picks no page and sets no skin, so the creator
 * calls applyLook and showPage before showing the window.
 */
#include "gallerywindow.h"

#include "galleryart.h"
#include "skin/balloontip.h"
#include "skin/dialogs.h"
#include "skin/imagelist.h"
#include "skin/navigationtab.h"
#include "skin/popupmenu.h"
#include "skin/skinbutton.h"
#include "skin/skincheckbox.h"
#include "skin/skingroupbox.h"
#include "skin/skinhyperlink.h"
#include "skin/skiniconbutton.h"
#include "skin/skinlabel.h"
#include "skin/skinlist.h"
#include "skin/skinmessagebox.h"
#include "skin/skinpicturebox.h"
#include "skin/skinprogressbar.h"
#include "skin/skintextbox.h"
#include "skin/skintitlebutton.h"

#include <QBuffer>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

using namespace tamberlo;

namespace {

constexpr int Width = 760;
constexpr int Height = 520;
// Pages start here, below the tab row: tabs sit at y 30 and are 75 high, so they end at 105 and
// leave a gap of 3. A page is then 520 - 108 = 412 high, which bounds the coordinates used in the
// build methods.
constexpr int PageTop = 108;

struct Look {
    const char* name;
    QColor top;
    QColor bottom;
};
// The index in this table is the look number used by applyLook, the thumbnails and the overlays.
// Look 3 has no row here, so code that reads the table first checks n < 3. Adding a row means
// changing those checks, the % 4 in dispatchClick and the range in main together.
const Look Looks[] = {
    {"默认", QColor(30, 112, 214), QColor(234, 242, 251)},
    {"青青草地", QColor(22, 150, 110), QColor(236, 247, 240)},
    {"暮色", QColor(120, 60, 170), QColor(242, 236, 248)},
};
// The top byte is alpha, here 0xFE, so the colour is one step short of opaque. The thumbnail code
// raises it to 0xFF before it fills its image.
constexpr quint32 PlainColour = 0xFE4A5A6E; // the plain-colour look

QString lookName(int n) {
    return n < 3 ? QString::fromUtf8(Looks[n].name) : QStringLiteral("纯色");
}

// Siblings made later are stacked above earlier ones in Qt, and several callers rely on that to
// lay a label over another element or beneath it. The order of calls therefore matters as much as
// the geometry, which is relative to the parent.
SkinLabel* label(QWidget* parent, const QString& text, QRect geometry) {
    auto* l = new SkinLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

SkinGroupBox* group(SkinGroupBox* page, const QString& caption, QRect geometry) {
    auto* g = new SkinGroupBox(caption, page);
    g->setGeometry(geometry);
    g->setBorderColour(0x40000000);
    g->setCaptionColour(0xF0224477);
    return g;
}

} // namespace

// The order matters: the build methods index pages_, so the pages come first, and the help menu
// must exist before the main menu takes it as a submenu. The window gets its size early because
// applyLook later draws the skin picture at size().
GalleryWindow::GalleryWindow() {
    setWindowTitle(QStringLiteral("Tamberlo  组件一览"));
    setWindowIcon(QIcon(
        QPixmap::fromImage(QImage::fromData(gallery::tabIcon(0, QColor(255, 160, 40)))
                               .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    resize(Width, Height);
    // 119 is 1 + 2 + 4 + 16 + 32 + 64, every bit up to 64 except 8. Going by the strips on the
    // title bar page, that gives icon, title, close, minimise, menu and appearance, but no
    // maximise button.
    setStyleFlags(119);
    setTitleButtonTip(titleflag::Close, QStringLiteral("关闭"));
    setTitleButtonTip(titleflag::Minimise, QStringLiteral("最小化"));
    setTitleButtonTip(titleflag::Appearance, QStringLiteral("更换外观"));
    setCloseEffect(windoweffect::FadeOut);

    auto* feedback = new SkinHyperlink(QStringLiteral("反馈"), this);
    feedback->setGeometry(Width - 176, 8, 30, 20);
    feedback->setToolTip(QStringLiteral("我要反馈"));
    feedback->setColour(0xFEFFFFFF);
    feedback->setTextEffect(texteffect::Halo);
    feedback->setTarget(QStringLiteral("https://example.com/feedback"));

    const QStringList captions = {QStringLiteral("元素"), QStringLiteral("列表"),
                                  QStringLiteral("标题栏"), QStringLiteral("对话框"),
                                  QStringLiteral("外观")};
    const QColor tints[] = {QColor(255, 166, 48), QColor(64, 200, 120), QColor(90, 160, 255),
                            QColor(240, 96, 96), QColor(186, 120, 240)};
    const QByteArray faces = gallery::tabFaces();
    for (int i = 0; i < captions.size(); ++i) {
        auto* tab = new NavigationTab(captions[i], this);
        // Tabs stand side by side without gaps at x 10, 90, 170, 250 and 330. The 80x75 size is
        // half the 160x75 face picture, which carries the hover face on its left and the selected
        // face on its right.
        tab->setGeometry(i * 80 + 10, 30, 80, 75);
        tab->setIcon(gallery::tabIcon(i, tints[i]));
        tab->setCaptionColour(0xFEFFFFFF);
        tab->setBold(true);
        tab->setFacePicture(faces);
        tabs_ << tab;
    }
    // The pages share one rectangle, so they would cover each other until showPage hides all but
    // one. They are appended in the order of the captions, which keeps pages_[i] the partner of
    // tabs_[i].
    for (int i = 0; i < captions.size(); ++i) {
        auto* page = new SkinGroupBox(QStringLiteral(" "), this);
        page->setGeometry(0, PageTop, Width, Height - PageTop);
        page->setBorderColour(0);
        pages_ << page;
    }
    buildElementsPage(pages_[0]);
    buildListsPage(pages_[1]);
    buildTitleBarsPage(pages_[2]);
    buildDialogsPage(pages_[3]);
    buildLooksPage(pages_[4]);

    helpMenu_ = new PopupMenu(this);
    helpMenu_->addItem(QStringLiteral("当前版本更新内容"));
    helpMenu_->addItem(QStringLiteral("反馈工具箱问题"));
    helpMenu_->addItem(QStringLiteral("工具箱官方论坛"));
    helpMenu_->addSeparator();
    helpMenu_->addItem(QStringLiteral("关于我们..."));
    mainMenu_ = new PopupMenu(this);
    mainMenu_->addItem(QStringLiteral("隐藏工具箱"), {}, [this] { showMinimized(); });
    mainMenu_->addSeparator();
    mainMenu_->addItem(QStringLiteral("皮肤设置"), {}, [this] { showPage(4); });
    mainMenu_->addItem(QStringLiteral("设置工具箱"));
    mainMenu_->addSeparator();
    mainMenu_->addSubmenu(QStringLiteral("帮助与反馈"), helpMenu_,
                          gallery::smallIcon(3, QColor(40, 150, 90)));
    mainMenu_->addSeparator();
    mainMenu_->addItem(QStringLiteral("退出工具箱"), gallery::smallIcon(5, QColor(220, 70, 60)),
                       [this] { close(); });
    // Counted from one with separators included, entry 4 is 设置工具箱: hide, separator, skin,
    // settings. Inserting an entry above it shifts this number.
    mainMenu_->setItemEnabled(4, false);

    connect(this, &SkinWindow::elementClicked, this, &GalleryWindow::dispatchClick);
}

GalleryWindow::~GalleryWindow() = default;

// Sets both lists in one pass, so the visible page and the selected tab cannot drift apart.
// Indexes run from 0 to 4; one outside that range matches nothing and leaves no page visible and
// no tab selected.
void GalleryWindow::showPage(int index) {
    for (int i = 0; i < pages_.size(); ++i) {
        pages_[i]->setVisible(i == index);
        tabs_[i]->setSelected(i == index);
    }
}

// The kind is tested before each static_cast because the cast itself checks nothing. A tab is
// found by its position in tabs_, which is also its page number, so no tab needs to carry an index
// of its own.
void GalleryWindow::dispatchClick(SkinElement* element, ElementKind kind) {
    if (kind == ElementKind::NavigationTab) {
        showPage(int(tabs_.indexOf(static_cast<NavigationTab*>(element))));
        return;
    }
    if (kind == ElementKind::TitleButton) {
        const int number = static_cast<SkinTitleButton*>(element)->number();
        if (element->window() != this) // a sample strip
            return;
        // Only the menu and appearance buttons are acted on; other numbers pass through without
        // effect here. Appearance steps to the next look and wraps: from look 3, (3 + 1) % 4 gives
        // 0.
        if (number == titleflag::Menu)
            popUpMenu(QCursor::pos());
        else if (number == titleflag::Appearance)
            applyLook((look_ + 1) % 4);
    }
}

// Expects n from 0 to 3, since a negative value would index before the table. Records the look
// first, so the next appearance click continues from it whichever way it was chosen. Looks 0 to 2
// draw a fresh picture at the window's current size, while look 3 uses a colour alone.
void GalleryWindow::applyLook(int n) {
    look_ = n;
    if (n < 3)
        setSkin(gallery::skinPicture(size(), Looks[n].top, Looks[n].bottom));
    else
        setSkin(QByteArray(), PlainColour);
    for (int k = 0; k < lookOverlays_.size(); ++k) {
        // The look in use keeps its overlay up until the mouse moves on.
        lookOverlays_[k]->setVisible(k == n);
        // The overlay text is aligned to the top, so line breaks push the name down. The look in
        // use has three breaks and a marker line after its name, the others four breaks, which
        // puts their name one line lower.
        lookOverlays_[k]->setText(k == n ? QStringLiteral("\r\n\r\n\r\n") + lookName(k) +
                                               QStringLiteral("\r\n[正在使用]")
                                         : QStringLiteral("\r\n\r\n\r\n\r\n") + lookName(k));
    }
}

void GalleryWindow::showBalloon() {
    SkinTitleButton* b = titleButton(titleflag::Appearance);
    // The balloon is placed in screen coordinates, so both spots are mapped from local ones. The
    // fixed point (536, 20) in the window stands in when titleButton returns null.
    const QPoint spot = b ? b->mapToGlobal(QPoint(7, 20)) : mapToGlobal(QPoint(536, 20));
    dialogs().balloonTip(spot, QStringLiteral("亲，试试点这里吧，选择您喜欢的皮肤吧！"), 1);
}

void GalleryWindow::popUpMenu(QPoint screenPos) {
    mainMenu_->popup(screenPos);
}

// --- Page 1: buttons, texts, choices, progress, text box, pictures --------

void GalleryWindow::buildElementsPage(SkinGroupBox* page) {
    // The groups form three columns 236 wide with gaps of 12: 14 + 236 + 12 = 262, and 262 + 236 +
    // 12 = 510. The lowest group in each column ends at y 400, inside the page height of 412.
    auto* buttons = group(page, QStringLiteral("按钮"), QRect(14, 6, 236, 134));
    auto* ok = new SkinButton(QStringLiteral("确认"), buttons);
    ok->setGeometry(12, 24, 72, 26);
    auto* custom = new SkinButton(QStringLiteral("自定义"), buttons);
    custom->setGeometry(92, 24, 87, 26);
    custom->setImage(gallery::smallIcon(4, QColor(186, 120, 240)));
    auto* colour = new SkinButton(QStringLiteral(" "), buttons);
    colour->setGeometry(187, 24, 30, 26);
    colour->setImage(gallery::smallIcon(4, QColor(240, 96, 96)));
    colour->setToolTip(QStringLiteral("纯色"));
    auto* contact = new SkinButton(QStringLiteral("联系"), buttons);
    contact->setGeometry(12, 60, 60, 24);
    contact->setImage(gallery::smallIcon(3, QColor(40, 150, 90)));
    auto* disabled = new SkinButton(QStringLiteral("不可用"), buttons);
    disabled->setGeometry(80, 59, 72, 26);
    disabled->setEnabled(false);
    const char* shares[] = {"QQ好友", "腾讯微博", "新浪微博"};
    const QColor shareTints[] = {QColor(40, 140, 230), QColor(60, 170, 220), QColor(225, 70, 60)};
    // x is carried along because the first button is narrower. The buttons start at 10, then 10 +
    // 66 + 2 = 78, then 78 + 74 + 2 = 154, and the last ends at 228, within the group's 236.
    int x = 10;
    for (int i = 0; i < 3; ++i) {
        auto* share = new SkinIconButton(QString::fromUtf8(shares[i]), buttons);
        const int w = i == 0 ? 66 : 74;
        share->setGeometry(x, 98, w, 22);
        share->setImage(gallery::smallIcon(i == 0 ? 3 : 1, shareTints[i]));
        x += w + 2;
    }

    auto* texts = group(page, QStringLiteral("文字"), QRect(14, 148, 236, 252));
    label(texts, QStringLiteral("当前使用版本：v4.0.5"), QRect(12, 22, 210, 20));
    auto* bold =
        label(texts, QStringLiteral("服务器最新版本：v4.0.6（粗体）"), QRect(12, 44, 210, 20));
    bold->setBold(true);
    auto* shadow = label(texts, QStringLiteral("您来自：本地网络（阴影）"), QRect(12, 66, 210, 20));
    shadow->setTextEffect(texteffect::Shadow);
    shadow->setColour(0xFE1E5AA8);
    auto* hint = label(texts,
                       QStringLiteral("若需单击联系收录客服的时候请认真的阅读上面编辑框的收录协议"
                                      "在点联系客服。"),
                       QRect(12, 90, 212, 45));
    hint->setColour(0xFED02020);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* halo = label(texts, QStringLiteral("Tamberlo  v4.0.5（光晕）"), QRect(12, 142, 212, 30));
    halo->setColour(0xFEFFFFFF);
    halo->setBold(true);
    halo->setTextEffect(texteffect::Halo);
    halo->setBackgroundColour(0xB4264E86);
    halo->setAlignment(Qt::AlignCenter);
    auto* centred = label(texts, QStringLiteral("居中、半透明底"), QRect(12, 180, 212, 24));
    centred->setAlignment(Qt::AlignCenter);
    centred->setBackgroundColour(0x30000000);
    auto* link = new SkinHyperlink(QStringLiteral("我要反馈（超链接）"), texts);
    link->setGeometry(12, 214, 200, 20);
    link->setToolTip(QStringLiteral("如无法下载请点这里反馈情况"));
    link->setTarget(QStringLiteral("https://example.com/feedback"));

    auto* choices = group(page, QStringLiteral("选择与进度"), QRect(262, 6, 236, 164));
    auto* autostart = new SkinCheckBox(QStringLiteral("开机时自动启动"), choices);
    autostart->setGeometry(12, 24, 140, 22);
    autostart->setChecked(true);
    auto* ask = new SkinCheckBox(QStringLiteral("下次不再询问"), choices);
    ask->setGeometry(12, 48, 140, 22);
    progress_ = new SkinProgressBar(choices);
    progress_->setGeometry(12, 80, 212, 25);
    progress_->setBarColours(0xFE80E000, 0xFE00FF00);
    progress_->setBackgroundColour(0x00FFFFFF);
    progress_->setPosition(39);
    // Takes the bar's own rectangle and is created after it, so the text lies centred on top of
    // the bar. Moving the bar later would leave this label behind.
    percent_ = label(choices, QStringLiteral("已完成：39%"), progress_->geometry());
    percent_->setAlignment(Qt::AlignCenter);
    auto* second = new SkinProgressBar(choices);
    second->setGeometry(12, 116, 212, 14);
    second->setBarColours(0xFE3C8CE6, 0xFE7CC4FF);
    second->setBackgroundColour(0xC8FFFFFF);
    second->setBorderColour(0xFE5A8CC8);
    second->setPosition(72);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        // One step a second: from 39 the bar reaches 100 after 61 ticks, and the next tick puts it
        // back to 0. The timer belongs to the window, not the page, so it keeps counting while
        // another page is shown.
        const int next = progress_->position() >= 100 ? 0 : progress_->position() + 1;
        progress_->setPosition(next);
        // Reads the position back from the bar instead of using next, so the text shows the value
        // the bar really holds.
        percent_->setText(QStringLiteral("已完成：%1%").arg(progress_->position()));
    });
    timer->start(1000);
    label(choices, QStringLiteral("剩余时间：00时01分02秒"), QRect(12, 136, 212, 20));

    auto* notes = group(page, QStringLiteral("文本框"), QRect(262, 178, 236, 222));
    auto* box = new SkinTextBox(notes);
    box->setGeometry(10, 22, 216, 190);
    box->setReadOnly(true);
    box->setText(QStringLiteral(
        "【公告】\r\n欢迎使用 Tamberlo 工具箱！\r\n\r\n1. 新增外部文件下载窗口；\r\n"
        "2. 名站导航收录更多网站；\r\n3. 修正了托盘菜单偶尔不显示的问题。\r\n\r\n"
        "如有问题请点击右上角的“反馈”。\r\n这一段文字足够长，可以看到文本框的滚动条。\r\n"
        "……\r\n谢谢支持！"));

    auto* pictures = group(page, QStringLiteral("图片框"), QRect(510, 6, 236, 394));
    // The two sources are chosen to make the modes tell apart. The 48x48 icon is smaller than the
    // 102x96 box, so its placement shows; the 160x110 photo is larger and of another shape, so
    // stretching and fitting differ.
    const QByteArray picture = gallery::tabIcon(4, QColor(186, 120, 240));
    const QByteArray photo =
        gallery::skinPicture(QSize(160, 110), QColor(240, 140, 40), QColor(255, 246, 230));
    // The entries point at the two local byte arrays rather than copying them, so this table is
    // good only inside this method.
    struct Sample {
        SkinPictureBox::Mode mode;
        const char* name;
        const QByteArray* bytes;
    } samples[] = {{SkinPictureBox::Mode::Normal, "原样", &picture},
                   {SkinPictureBox::Mode::Centre, "居中", &picture},
                   {SkinPictureBox::Mode::Stretch, "拉伸", &photo},
                   {SkinPictureBox::Mode::Fit, "适应", &photo}};
    for (int i = 0; i < 4; ++i) {
        // Two columns, two rows: sample 3 gets x 12 + 110 = 122 and y 26 + 128 = 154. The frame
        // label is one pixel larger on each side and made before the picture box, so it stays
        // underneath and shows as a border.
        const QRect r(12 + (i % 2) * 110, 26 + (i / 2) * 128, 102, 96);
        auto* frame = label(pictures, QString(), r.adjusted(-1, -1, 1, 1));
        frame->setBackgroundColour(0x20000000);
        auto* box = new SkinPictureBox(pictures);
        box->setGeometry(r);
        box->setMode(samples[i].mode);
        box->setPicture(*samples[i].bytes);
        // QRect::bottom() is top + height - 1, so for the first row the caption starts at 26 + 96
        // - 1 + 4 = 125. It ends at 143, clear of the second row at 154.
        auto* caption = label(pictures, QString::fromUtf8(samples[i].name),
                              QRect(r.left(), r.bottom() + 4, r.width(), 18));
        caption->setAlignment(Qt::AlignCenter);
    }
    auto* empty = new SkinPictureBox(pictures);
    empty->setGeometry(12, 282, 212, 60);
    empty->setPicture(QByteArray()); // a missing file: nothing drawn
    auto* emptyNote =
        label(pictures, QStringLiteral("图片缺失时什么也不画"), QRect(12, 282, 212, 60));
    emptyNote->setAlignment(Qt::AlignCenter);
    emptyNote->setColour(0x80000000);
    emptyNote->setBackgroundColour(0x14000000);
}

// --- Page 2: the three kinds of list ----------------------------------------

void GalleryWindow::buildListsPage(SkinGroupBox* page) {
    // The image list is shared through a shared_ptr: it is handed to the SkinList while still
    // empty and filled through the same object as the rows are added. The number returned by add
    // links a row to its icon.
    auto icons30 = std::make_shared<ImageList>(QSize(30, 30));
    auto* files = new SkinList(page);
    files->setGeometry(13, 6, 372, 394);
    files->setViewType(0);
    files->addColumn(QString(), 367);
    files->setHoverColour(0x14000000);
    files->setSelectedColour(0x32000000);
    files->setBackgroundColour(0x78FFFFFF);
    files->setImageList(icons30);
    const char* names[] = {"截图工具", "批量改名", "网速测试", "文字转语音",
                           "图片压缩", "系统清理", "屏幕取色", "定时关机"};
    for (int i = 0; i < 8; ++i) {
        // Rows with i of 1, 4 and 7 count as not downloaded. The choice reaches both the icon and
        // the row's text, and the text is what the right-click menu later tests.
        const bool downloaded = i % 3 != 1;
        const int icon = icons30->add(
            gallery::listIcon(QSize(30, 30), QColor(40 + i * 20, 140, 220 - i * 15), downloaded));
        // Both lines of an entry live in one cell, split by a line break. The day starts at 10 and
        // ends at 17, so it has two digits without padding.
        files->addRow(QString::fromUtf8(names[i]) +
                          (downloaded ? QStringLiteral("\r\n已下载  大小：")
                                      : QStringLiteral("\r\n未下载  大小：")) +
                          QStringLiteral("%1MB").arg(0.5 + i * 0.7) +
                          QStringLiteral("      收录时间：2014-01-%1").arg(10 + i),
                      icon);
    }
    files->setSelectedRow(2);
    auto* filesMenu = new PopupMenu(this);
    filesMenu->addItem(QStringLiteral("刷新该列表"));
    filesMenu->addSeparator();
    filesMenu->addItem(QStringLiteral("打开或下载该文件"));
    filesMenu->addItem(QStringLiteral("删除该文件"));
    // The state of the delete entry is worked out afresh before every popup, from the row under
    // the mouse. A row of 0 or less disables it, and the short circuit then skips cellText. The
    // test looks for 已下载 in the cell, so rewording the row text would break it. Entry 4 again
    // counts the separator, starting from one.
    connect(files, &SkinList::rightButtonReleased, this, [filesMenu, files](int row, QPoint at) {
        filesMenu->setItemEnabled(
            4, row > 0 && files->cellText(row, 0).contains(QStringLiteral("已下载")));
        filesMenu->popup(at);
    });
    connect(files, &SkinList::rowDoubleClicked, this, [](int row) {
        dialogs().balloonTip(QCursor::pos(), QStringLiteral("双击了第 %1 行").arg(row), 1);
    });

    auto* sites = new SkinList(page);
    sites->setGeometry(395, 6, 352, 196);
    sites->addColumn(QStringLiteral("网站名称"), 240);
    sites->addColumn(QStringLiteral("收录时间"), 110);
    sites->setBackgroundColour(0x78FFFFFF);
    const char* siteNames[] = {"开源中国", "维基百科", "电子书库",
                               "天气预报", "地图导航", "在线翻译"};
    for (int i = 0; i < 6; ++i) {
        // The site name goes in through addRow and the second column is set afterwards, using the
        // row number addRow returned rather than i, as the two need not count from the same base.
        const int row = sites->addRow(QString::fromUtf8(siteNames[i]));
        sites->setCellText(row, 1, QStringLiteral("2014-02-%1").arg(10 + i));
    }

    auto icons40 = std::make_shared<ImageList>(QSize(40, 40));
    auto* tiles = new SkinList(page);
    tiles->setGeometry(395, 210, 352, 190);
    tiles->setViewType(1);
    tiles->addColumn(QStringLiteral(" "), 352);
    tiles->setImageList(icons40);
    tiles->setBackgroundColour(0x50FFFFFF);
    const char* tools[] = {"好友备份", "空间助手", "群发消息", "表情管理", "聊天记录", "头像制作"};
    // i runs over 0 to 5, the full range of signs tabIcon offers, so a seventh tool would need
    // another way to pick one. Hues go from 0 to 275 in steps of 55, below the limit of 359.
    for (int i = 0; i < 6; ++i)
        tiles->addRow(QString::fromUtf8(tools[i]),
                      icons40->add(gallery::tabIcon(i, QColor::fromHsv(i * 55, 150, 220))));
    tiles->setSelectedRow(4);
}

// --- Page 3: the title bar with each style flag -------------------------------

void GalleryWindow::buildTitleBarsPage(SkinGroupBox* page) {
    // The flags are bits that add up, as the captions spell out: 7 is 1 + 2 + 4, and 127 is 119
    // with the 8 for maximise added. The fixed loop count and the flat-colour cases below go by
    // position in this table.
    struct Strip {
        int flags;
        const char* text;
    } strips[] = {
        {1 | 2, "1 + 2：图标、标题"},
        {2, "2：只有标题（下载窗口）"},
        {7, "7：图标、标题、关闭（消息框）"},
        {2 | 4 | 16, "2 + 4 + 16：加最小化"},
        {2 | 4 | 8 | 16, "2 + 4 + 8 + 16：加最大化"},
        {2 | 4 | 32, "2 + 4 + 32：菜单按钮"},
        {119, "119：主窗口（菜单、外观）"},
        {127, "127：全部按钮"},
    };
    auto* note = label(page,
                       QStringLiteral("把鼠标移到按钮上可看到悬停和按下的样子；"
                                      "菜单、外观按钮的点击以元素类型 1 报告。"),
                       QRect(14, 2, 730, 20));
    note->setColour(0xC8000000);
    for (int i = 0; i < 8; ++i) {
        auto* strip = new SkinWindow(page);
        // SkinWindow is normally a window of its own; the plain Qt::Widget flag embeds it in the
        // page. This comes before setGeometry, whose position is then relative to the page.
        strip->setWindowFlags(Qt::Widget);
        // Four strips to a column: strip 5 gets x 14 + 370 = 384 and y 28 + 94 = 122. The step of
        // 94 leaves room for the strip of 56 and the caption of 20 beneath it.
        strip->setGeometry(14 + (i / 4) * 370, 28 + (i % 4) * 94, 356, 56);
        strip->setWindowTitle(QStringLiteral("Tamberlo"));
        strip->setWindowIcon(windowIcon());
        strip->setStyleFlags(strips[i].flags);
        if (i == 1)
            strip->setSkin(QByteArray(), 0xFEFFFFFF);
        else if (i == 2)
            strip->setSkin(QByteArray(), 0xFEECECEC);
        else
            strip->setSkin(gallery::skinPicture(
                QSize(356, 56), QColor::fromHsv(200 + i * 14, 190, 205), QColor(240, 245, 250)));
        strip->setTitleButtonTip(titleflag::Close, QStringLiteral("关闭"));
        strip->setTitleButtonTip(titleflag::Minimise, QStringLiteral("最小化"));
        strip->setTitleButtonTip(titleflag::Appearance, QStringLiteral("更换外观"));
        strip->setCloseHook([] { return false; }); // a sample: it stays
        auto* caption = label(page, QString::fromUtf8(strips[i].text),
                              QRect(strip->x(), strip->geometry().bottom() + 3, 356, 20));
        caption->setColour(0xE6203040);
        // The original caption is captured by value, so a new click replaces the previous report
        // instead of adding to it.
        connect(strip, &SkinWindow::titleButtonClicked, this,
                [caption, text = caption->text()](int n) {
                    caption->setText(text + QStringLiteral("  → 点击了按钮 %1").arg(n));
                });
    }
}

// --- Page 4: message boxes and the run-time dialogs ---------------------------

void GalleryWindow::buildDialogsPage(SkinGroupBox* page) {
    // The click handlers below write to answerLabel_, which is created further down. That works
    // because they read the member when a button is clicked, long after this method has returned.
    auto* boxes = group(page, QStringLiteral("皮肤消息框：按钮组"), QRect(14, 6, 480, 190));
    const int icons[] = {16, 32, 48, 64, 32, 48};
    for (int set = 0; set < 6; ++set) {
        QStringList texts;
        const auto buttons = messageButtons(set);
        // Walks the set backwards because the box lays its buttons out from right to left, so the
        // caption reads in the order seen on screen. The ampersand that marks a shortcut key is
        // removed from a copy of the text.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
            texts << QString(it->text).remove(QLatin1Char('&'));
        auto* b =
            new SkinButton(QStringLiteral("%1：").arg(set) + texts.join(QLatin1Char(' ')), boxes);
        b->setGeometry(12 + (set % 2) * 232, 24 + (set / 2) * 36, 222, 28);
        // set and the icons array are captured by value, as both are gone when the click comes.
        // Even sets use the box's own look and odd ones borrow the window's, so the six buttons
        // show both kinds.
        connect(b, &SkinElement::clicked, this, [this, set, icons] {
            SkinMessageOptions o;
            o.owner = this;
            o.title = QStringLiteral("Tamberlo");
            o.text =
                QStringLiteral("这是按钮组 %1 的消息框。\r\n按钮从右向左排列，默认按钮获得焦点。")
                    .arg(set);
            o.icon = icons[set];
            o.buttonSet = set;
            o.beep = true;
            o.ownLook = set % 2 == 0;
            o.centreOnOwner = true;
            const int answer = dialogs().skinMessage(o);
            answerLabel_->setText(QStringLiteral("回答：%1").arg(answer));
        });
    }
    auto* exitBox = new SkinButton(QStringLiteral("退出确认（添加选择框）"), boxes);
    exitBox->setGeometry(12, 134, 222, 28);
    connect(exitBox, &SkinElement::clicked, this, [this] {
        bool ticked = false;
        SkinMessageOptions o;
        o.owner = this;
        o.title = QStringLiteral("Tamberlo");
        o.text = QStringLiteral("您确定要退出工具箱吗？");
        o.icon = messageicon::Question;
        o.buttonSet = buttonset::CancelOk;
        o.ownLook = false;
        o.beep = true;
        // Adds the check box once the box knows its size: for a height of 150 it sits at y 115.
        // ticked is a local of the click handler captured by reference, so the message box must be
        // finished before the handler returns; it is read right after skinMessage delivers the
        // answer.
        o.onLaidOut = [&ticked](QWidget* box, QSize size) {
            auto* check = new SkinCheckBox(QStringLiteral("下次不再询问"), box);
            check->setGeometry(8, size.height() - 35, 100, 24);
            QObject::connect(check, &SkinCheckBox::toggled, [&ticked](bool on) { ticked = on; });
        };
        const int answer = dialogs().skinMessage(o);
        answerLabel_->setText(QStringLiteral("回答：%1，不再询问：%2")
                                  .arg(answer)
                                  .arg(ticked ? QStringLiteral("是") : QStringLiteral("否")));
    });
    auto* all = new SkinButton(QStringLiteral("同时打开全部按钮组"), boxes);
    all->setGeometry(244, 134, 222, 28);
    connect(all, &SkinElement::clicked, this, &GalleryWindow::showAllMessageBoxes);

    auto* plain = group(page, QStringLiteral("运行时对话框"), QRect(14, 204, 480, 96));
    // Pairs a caption with its handler so one loop can build the buttons. connect keeps its own
    // copy of the std::function, so the table may go out of scope when the method ends.
    struct Action {
        const char* text;
        std::function<void()> run;
    };
    const Action actions[] = {
        {"普通消息框",
         [] {
             dialogs().plainMessage(QStringLiteral("请添加图片后再保存!"), QString(),
                                    PlainIcon::Error);
         }},
        {"输入框",
         [this] {
             const auto text = dialogs().inputText(this, QStringLiteral("输入内容,可以是任意文字"),
                                                   QString(), QStringLiteral("当前的文字"));
             // A cancelled input is told apart from an empty one: the result is tested for
             // presence, so confirming an empty text still reports an input. The file dialog below
             // has just an empty name to go by.
             answerLabel_->setText(text ? QStringLiteral("输入：") + *text
                                        : QStringLiteral("已取消"));
         }},
        {"气球提示", [this] { showBalloon(); }},
        {"打开文件",
         [this] {
             const QString name = dialogs().openFileName(
                 this, QStringLiteral("所有图片文件(*.JPG;*.BMP;*.PNG)|*.JPG;*.BMP;*.PNG|"
                                      "所有文件(*.*)|*.*"));
             answerLabel_->setText(name.isEmpty() ? QStringLiteral("已取消") : name);
         }},
    };
    for (int i = 0; i < 4; ++i) {
        auto* b = new SkinButton(QString::fromUtf8(actions[i].text), plain);
        b->setGeometry(12 + i * 116, 28, 106, 28);
        connect(b, &SkinElement::clicked, this, actions[i].run);
    }
    answerLabel_ = label(plain, QStringLiteral("回答：—"), QRect(12, 64, 450, 22));
    answerLabel_->setBold(true);
    answerLabel_->setColour(0xFE1E5AA8);

    auto* about = group(page, QStringLiteral("说明"), QRect(506, 6, 240, 294));
    auto* text = label(about,
                       QStringLiteral("偶数按钮组的消息框用自己的外观（无图片、浅灰底色、"
                                      "样式 7），奇数的借用主窗口当前的皮肤。\r\n\r\n"
                                      "Esc、关闭按钮或窗口管理器关闭消息框时回答 1。\r\n\r\n"
                                      "“退出确认”在消息框排版后加上一个选择框"
                                      "（x 8，y 高度 − 35），与按钮同一行。"),
                       QRect(12, 24, 216, 260));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Creates the boxes directly instead of going through dialogs().skinMessage, so no answer is
// collected and they can stand open together. Each call opens six new ones.
void GalleryWindow::showAllMessageBoxes() {
    const int icons[] = {16, 32, 48, 64, 32, 48};
    const QPoint origin = frameGeometry().bottomLeft() + QPoint(0, 24);
    for (int set = 0; set < 6; ++set) {
        SkinMessageOptions o;
        o.owner = this;
        o.title = QStringLiteral("Tamberlo");
        o.text = QStringLiteral("按钮组 %1：按钮从右向左排列。").arg(set);
        o.icon = icons[set];
        o.buttonSet = set;
        o.ownLook = set % 2 == 0;
        auto* box = new SkinMessageBox(o);
        // No pointer is kept, so closing a box has to delete it. The modality is set before show,
        // because Qt does not apply a change to a window already visible.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        // Three to a row, starting 24 below the gallery's frame: box 4 is moved by (400, 170) from
        // the origin, the middle of the second row.
        box->move(origin + QPoint((set % 3) * 400, (set / 3) * 170));
        box->show();
    }
}

// --- Page 5: looks, as the appearance window offers them ---------------------

void GalleryWindow::buildLooksPage(SkinGroupBox* page) {
    auto* note = label(page,
                       QStringLiteral("鼠标移到缩略图上显示名称，按下即应用到本窗口；"
                                      "右上角的外观按钮依次切换。"),
                       QRect(14, 2, 730, 20));
    note->setColour(0xC8000000);
    // n is the look number. Thumbnails are 122 wide and 130 apart, so they start at x 15, 145, 275
    // and 405 with gaps of 8.
    for (int n = 0; n < 4; ++n) {
        const QRect r(15 + n * 130, 30, 122, 122);
        auto* thumb = new SkinPictureBox(page);
        thumb->setGeometry(r);
        if (n < 3) {
            thumb->setPicture(
                gallery::skinPicture(QSize(Width, Height), Looks[n].top, Looks[n].bottom));
        } else {
            // setPicture wants the contents of a picture file, so the flat square is encoded as
            // PNG in memory. Setting the alpha byte turns 0xFE4A5A6E into 0xFF4A5A6E, which keeps
            // the preview fully opaque.
            QImage plain(122, 122, QImage::Format_ARGB32);
            plain.fill(QColor::fromRgba(PlainColour | 0xFF000000));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            plain.save(&buffer, "PNG");
            thumb->setPicture(bytes);
        }
        auto* name = label(page, lookName(n), QRect(r.left(), r.bottom() + 4, r.width(), 18));
        name->setAlignment(Qt::AlignCenter);
        // Covers the thumbnail exactly and is made after it, so once visible it takes the mouse in
        // its place. That is why entering is watched on the thumbnail, but leaving and pressing on
        // the overlay.
        auto* overlay = label(page, QString(), r);
        overlay->setColour(0xFEFFFFFF);
        overlay->setBackgroundColour(0x96000000);
        overlay->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        overlay->setWordWrap(true);
        overlay->hide();
        // Appended in look order, which applyLook needs when it compares the list index with the
        // look number.
        lookOverlays_ << overlay;
        // Entering one thumbnail shows its overlay and hides the others, including the one
        // applyLook left up for the look in use. The overlay is the connection's context object,
        // so the connection ends with it.
        connect(this, &SkinWindow::elementEntered, overlay, [this, thumb, overlay](SkinElement* e) {
            if (e == thumb) {
                for (auto* other : std::as_const(lookOverlays_))
                    other->setVisible(other == overlay);
            }
        });
        connect(this, &SkinWindow::elementLeft, overlay, [overlay](SkinElement* e) {
            if (e == overlay)
                overlay->hide();
        });
        connect(this, &SkinWindow::elementPressed, overlay, [this, overlay, n](SkinElement* e) {
            if (e == overlay)
                applyLook(n);
        });
    }
    auto* opacity = group(page, QStringLiteral("窗口透明度"), QRect(14, 186, 520, 70));
    const int levels[] = {255, 230, 200};
    for (int i = 0; i < 3; ++i) {
        auto* b = new SkinButton(QStringLiteral("%1 / 255").arg(levels[i]), opacity);
        b->setGeometry(12 + i * 100, 28, 90, 28);
        // The level is copied into the lambda, since the levels array is gone by the time of a
        // click. 255 is fully opaque and 200 the most see-through of the three.
        connect(b, &SkinElement::clicked, this, [this, level = levels[i]] { setOpacity(level); });
    }
}
