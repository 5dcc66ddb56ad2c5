/*
 * Runs the four tool pages: two filled from built-in titles at construction, two from server
 * lists. A load queues a function that prepares rows from the received bytes and returns a second
 * function, which swaps rows, addresses and notices in together. Row numbers start at 1 and tie
 * the parts together: row n uses entry n - 1 of the stored lists and, for tools, the file numbered
 * n. Where members are still needed after a box has run the event loop, a QPointer tells whether
 * the catalogue survived it.
 */
#include "toolcatalogue.h"

#include "common/colour.h"
#include "common/files.h"
#include "common/filesreadahead.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "common/toolfiles.h"
#include "deploy/builtintitles.h"
#include "launcher/catalogue/cataloguelists.h"
#include "launcher/catalogue/listfilling.h"
#include "launcher/catalogue/toolstarts.h"
#include "launcher/startup/serverfetchqueue.h"
#include "platform/shell.h"
#include "skin/dialogs.h"
#include "skin/imagelist.h"
#include "skin/popupmenu.h"
#include "skin/skinbutton.h"
#include "skin/skinlist.h"
#include "skin/skinwindow.h"

#include <QPointer>
#include <memory>

namespace tamberlo::launcher {

namespace {

const quint32 kHoverColour = argbFromColour(rgbColour(0, 0, 0), 20);
const quint32 kSelectedColour = argbFromColour(rgbColour(0, 0, 0), 50);
const quint32 kListBackground = argbFromColour(rgbColour(255, 255, 255), 120);

// split() keeps empty parts, so a line break after the last title would add an untitled entry with
// a tool number of its own.
QStringList builtInTitles(const QString& list) {
    return list.split(QStringLiteral("\r\n"));
}

// Shared by builtInIconFiles() and buildAssistantList(), so the path announced for reading ahead
// is the same one that is taken later.
QString assistantIconPath(int n) {
    return currentDirPath(QStringLiteral("UI\\Icon\\a") + toolNumberText(n) +
                          QStringLiteral(".bmp"));
}

void colourList(SkinList* list) {
    list->setHoverColour(kHoverColour);
    list->setSelectedColour(kSelectedColour);
}

} // namespace

// The host is also the QObject parent: destroying it destroys the catalogue and, through it, the
// fetch queue.
ToolCatalogue::ToolCatalogue(SkinWindow* host, const std::array<QWidget*, 4>& pages,
                             ServerLists lists)
    : QObject(host), host_(host), queue_(new ServerFetchQueue(this)),
      openDownload_(execToolDownloadWindow) {
    buildAssistantList(pages[0]);
    buildGrid(pages[1]);
    buildExternalFilesList(pages[2]);
    buildSiteList(pages[3]);
    // Comes after the pages are built, because the last step of a load writes into external_ and
    // sites_.
    if (lists == ServerLists::FetchNow)
        fetchServerLists();
}

void ToolCatalogue::fetchServerLists() {
    loadExternalFiles();
    loadSites();
}

ToolCatalogue::~ToolCatalogue() = default;

QStringList ToolCatalogue::builtInIconFiles() {
    QStringList files;
    const qsizetype count = builtInTitles(builtintitles::kAssistant).size();
    for (int n = 1; n <= count; ++n)
        files << assistantIconPath(n);
    return files;
}

// With a page at (5, 90), the window position (28, 106) becomes (23, 16) inside that page.
QRect ToolCatalogue::onPage(QWidget* page, int x, int y, int w, int h) const {
    // Positions are given in the main window; the elements live in the pages.
    return QRect(QPoint(x, y) - page->pos(), QSize(w, h));
}

void ToolCatalogue::buildAssistantList(QWidget* page) {
    const int w = host_->width() - 50;
    assistant_ = new SkinList(page);
    assistant_->setGeometry(onPage(page, 28, 106, w, host_->height() - 115));
    assistant_->setViewType(1);
    assistant_->addColumn(QStringLiteral(" "), w);
    colourList(assistant_);
    auto icons = std::make_shared<ImageList>(QSize(40, 40));
    const QStringList titles = builtInTitles(builtintitles::kAssistant);
    QList<SkinList::Row> rows;
    // Title, icon and row share n: the third title gets the icon a03.bmp, and activating row 3
    // starts a03.exe. Reordering the titles therefore changes which tool a title starts.
    for (int n = 1; n <= titles.size(); ++n) {
        rows.append(
            {QStringList{titles[n - 1]}, icons->add(takeFileReadAhead(assistantIconPath(n)))});
    }
    assistant_->setImageList(std::move(icons));
    assistant_->setRows(std::move(rows));
}

void ToolCatalogue::buildGrid(QWidget* page) {
    const QStringList titles = builtInTitles(builtintitles::kGrid);
    // Keeps the loop inside grid_ however many titles there are. The 16 titles delivered leave
    // slots 17 to 20 null, which is why users of grid_ test for null.
    gridCount_ = std::min<int>(int(titles.size()), GridSlots);
    for (int n = 1; n <= gridCount_; ++n) {
        // Four buttons to a row: n = 7 gives row 2, column 3, so x = 2 * 155 + 15 = 325 and y = 45
        // + 113 = 158 in window positions.
        const int row = (n - 1) / 4 + 1;
        const int column = (n - 1) % 4 + 1;
        auto* button = new SkinButton(titles[n - 1], page);
        button->setGeometry(onPage(page, (column - 1) * 155 + 15, (row - 1) * 45 + 113, 150, 40));
        grid_[n - 1] = button;
    }
}

void ToolCatalogue::buildExternalFilesList(QWidget* page) {
    external_ = new SkinList(page);
    external_->setGeometry(onPage(page, 13, 108, 450, 322));
    external_->setViewType(0);
    external_->addColumn(QString(), 445);
    colourList(external_);
    external_->setBackgroundColour(kListBackground);
    // An empty set serves until a load brings its own.
    external_->setImageList(std::make_shared<ImageList>(QSize(30, 30)));
    // The action takes no row from the signal but reads the selection itself, so a double-click
    // and the menu item follow the same path.
    connect(external_, &SkinList::rowDoubleClicked, this, [this] { openOrDownloadExternalFile(); });
    connect(external_, &SkinList::rightButtonReleased, this,
            [this](int, QPoint at) { showExternalFilesMenu(at); });
}

void ToolCatalogue::buildSiteList(QWidget* page) {
    sites_ = new SkinList(page);
    sites_->setGeometry(onPage(page, 13, 108, 450, 322));
    sites_->setViewType(0);
    sites_->addColumn(QStringLiteral("网站名称"), 335);
    sites_->addColumn(QStringLiteral("收录时间"), 110);
    colourList(sites_);
    sites_->setBackgroundColour(kListBackground);
    connect(sites_, &SkinList::rowDoubleClicked, this, [this] { openSite(); });
    connect(sites_, &SkinList::rightButtonReleased, this,
            [this](int, QPoint at) { showSiteMenu(at); });
}

SkinButton* ToolCatalogue::gridButton(int n) const {
    return n >= 1 && n <= GridSlots ? grid_[n - 1] : nullptr;
}

int ToolCatalogue::externalRowCount() const {
    return external_->rowCount();
}

int ToolCatalogue::siteRowCount() const {
    return sites_->rowCount();
}

void ToolCatalogue::handleClick(SkinElement* element, ElementKind kind) {
    if (kind != ElementKind::Button || !element)
        return;
    // The tool number comes from the button's slot, not from its title.
    for (int n = 1; n <= GridSlots; ++n)
        if (grid_[n - 1] && element == grid_[n - 1])
            pressGridButton(n);
}

void ToolCatalogue::handleDoubleClick(SkinElement* element, ElementKind kind) {
    // The other two lists answer their own double-clicks.
    if (kind == ElementKind::List && element == assistant_)
        activateAssistantRow();
}

// The file is looked for at each call, so a tool that turns up later starts without a reload. When
// it is absent, the manual download page opens only if the box is answered with kDownloadNow.
void ToolCatalogue::startBuiltInTool(char catalogue, int n) {
    const QString path = toolPath(catalogue, n);
    if (fileExists(path)) {
        startDeliveredTool(path);
        return;
    }
    if (dialogs().skinMessage(toolMissingBox(host_, catalogue, n)) == kDownloadNow)
        openManualDownloadPage();
}

void ToolCatalogue::activateAssistantRow() {
    // Rows count from 1; zero or less means that there is nothing to start.
    const int n = assistant_->selectedRow();
    if (n > 0)
        startBuiltInTool('a', n);
}

void ToolCatalogue::pressGridButton(int n) {
    if (n >= 1 && n <= GridSlots)
        startBuiltInTool('b', n);
}

// Shows the row's notice first, if it has one, then starts the tool when its file is there and
// otherwise opens the download window.
void ToolCatalogue::openOrDownloadExternalFile() {
    const int n = external_->selectedRow();
    if (n <= 0)
        return;
    // Taken now: the box below runs the event loop, and a reload may land.
    const QString notice = externalNotices_.value(n - 1);
    const QString address = externalAddresses_.value(n - 1).trimmed();
    if (!notice.isEmpty()) {
        // The box can outlast the catalogue; members are touched again only if it is still there.
        QPointer<ToolCatalogue> self(this);
        dialogs().skinMessage(noticeBox(host_, notice));
        if (!self)
            return;
    }
    // Checked after the box, since the file may have come or gone while it was open. The path
    // depends only on n, so it stays with the row chosen at the start.
    const QString path = toolPath('c', n);
    if (fileExists(path)) {
        startDownloadedTool(path);
        return;
    }
    // An address the download manager may not fetch (none, not http, https
    // or ftp, too long) ends in the window like a failed transfer, with the
    // box the user knows from there.
    pending_ = {address, path};
    // The hook reloads the list so that the row's downloaded mark can follow the file. It holds a
    // QPointer instead of a bare this, so a call after the catalogue has gone does nothing.
    QPointer<ToolCatalogue> self(this);
    openDownload_(host_, pending_, {[self] {
                      if (self)
                          self->loadExternalFiles();
                  }});
}

void ToolCatalogue::showExternalFilesMenu(QPoint at) {
    // The menus are null until setListMenus() has been called.
    if (!menus_.externalFiles)
        return;
    // Set before each popup, because the file may have appeared or vanished since the last one.
    menus_.externalFiles->setItemEnabled(externalmenu::Delete,
                                         fileExists(toolPath('c', external_->selectedRow())));
    menus_.externalFiles->popup(at);
}

// The list is asked for again whether or not the deletion worked, so its marks are worked out anew
// from the files on disk.
void ToolCatalogue::deleteExternalFile() {
    if (!deleteFile(toolPath('c', external_->selectedRow()))) {
        QPointer<ToolCatalogue> self(this);
        dialogs().skinMessage(deleteFailedBox(host_));
        if (!self)
            return;
    }
    loadExternalFiles();
}

void ToolCatalogue::openSite() {
    // Server addresses open only as web addresses.
    const int n = sites_->selectedRow();
    if (n <= 0)
        return;
    // Rows and addresses are replaced in the same step of loadSites(), so the selected row and its
    // address come from the same load.
    const QString address = siteAddresses_.value(n - 1);
    if (!openWebAddress(address))
        showSiteNotOpened(address);
}

void ToolCatalogue::showSiteMenu(QPoint at) {
    if (menus_.sites)
        menus_.sites->popup(at);
}

void ToolCatalogue::loadExternalFiles() {
    // Decided here, on the user-interface thread; the worker only reads files.
    const QString toolDir = runPath(u"\\tool");
    const QString downloadedIconPath = runPath(u"\\UI\\Icon\\bb.bmp");
    const QString absentIconPath = runPath(u"\\UI\\Icon\\aa.bmp");
    // The outer function works only on the bytes, the captured paths and local data; widgets and
    // members change in the function it returns, which runs on the user-interface thread.
    queue_->fetchServerFile(serverfiles::kExternalFiles, [this, toolDir, downloadedIconPath,
                                                          absentIconPath](const QByteArray& bytes) {
        struct Prepared {
            ExternalFilesRows rows;
            QByteArray downloadedIcon, absentIcon;
        };
        // std::function needs a copyable callable; through the shared pointer its copies share one
        // set of rows and icons.
        auto p = std::make_shared<Prepared>();
        const QSet<QString> present = fileNamesIn(toolDir);
        p->rows = externalFilesRows(bytes, [&present](int n) {
            return present.contains(QStringLiteral("c") + toolNumberText(n) +
                                    QStringLiteral(".exe"));
        });
        // Without rows no icon is used, so neither file is read.
        if (p->rows.count()) {
            p->downloadedIcon = readWholeFile(downloadedIconPath);
            p->absentIcon = readWholeFile(absentIconPath);
        }
        return std::function<void()>([this, p] {
            // Filling clears the selection, so it is noted here and set again below. It follows
            // the row number: if the server inserts a line above, the same number then selects
            // another tool.
            const int keep = external_->selectedRow();
            fillExternalFilesList(*external_, p->rows, p->downloadedIcon, p->absentIcon);
            externalAddresses_ = p->rows.addresses;
            externalNotices_ = p->rows.notices;
            // An empty answer leaves the list empty but keeps the time.
            if (p->rows.count())
                externalNewest_ = p->rows.newestTime;
            external_->setSelectedRow(keep);
            // Emitted last, so that receivers asking for counts, times or addresses get those of
            // the new load.
            emit externalFilesLoaded();
            emit listsReloaded();
        });
    });
}

void ToolCatalogue::loadSites() {
    // The same two steps as in loadExternalFiles(), but with no files to look up and without
    // putting the selected row back.
    queue_->fetchServerFile(serverfiles::kSiteList, [this](const QByteArray& bytes) {
        auto rows = std::make_shared<SiteRows>(siteRows(bytes));
        return std::function<void()>([this, rows] {
            fillSiteList(*sites_, *rows);
            siteAddresses_ = rows->addresses;
            // As with the external files, an empty answer clears the rows but keeps the last known
            // time.
            if (rows->count())
                siteNewest_ = rows->newestTime;
            emit sitesLoaded();
            emit listsReloaded();
        });
    });
}

void ToolCatalogue::clearListSelections() {
    assistant_->clearSelection();
    external_->clearSelection();
    sites_->clearSelection();
}

void ToolCatalogue::redrawGrid() {
    // Slots without a title are null and are skipped; update() only schedules the repaint.
    for (SkinButton* b : grid_)
        if (b)
            b->update();
}

// Wraps member functions for menu items. Each wrapper holds a QPointer, so an item chosen after
// the catalogue has gone does nothing.
ListMenuActions ToolCatalogue::listMenuActions() {
    QPointer<ToolCatalogue> self(this);
    auto call = [self](void (ToolCatalogue::*f)()) {
        return [self, f] {
            if (self)
                (self.data()->*f)();
        };
    };
    // The order must match the fields of ListMenuActions. All four have the same type, so a swap
    // would still compile and, for example, make the reload item delete a file.
    return {call(&ToolCatalogue::loadExternalFiles),
            call(&ToolCatalogue::openOrDownloadExternalFile),
            call(&ToolCatalogue::deleteExternalFile), call(&ToolCatalogue::loadSites)};
}

} // namespace tamberlo::launcher
