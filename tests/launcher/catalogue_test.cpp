// Pages 2 to 5 against the test server: the four catalogues, what their rows
// and buttons start, the loads of the two server lists, the list menus and
// deleting a tool.

#include "common/deployment.h"
#include "common/files.h"
#include "common/gbk.h"
#include "common/listfile.h"
#include "launcher/catalogue/listmenus.h"
#include "launcher/catalogue/toolcatalogue.h"
#include "launcher/catalogue/toolstarts.h"
#include "skin/imagelist.h"
#include "skin/popupmenu.h"
#include "skin/skinbutton.h"
#include "skin/skingroupbox.h"
#include "skin/skinlist.h"
#include "skin/skinwindow.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"
#include "support/undeletablefile.h"

#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;

// Joins the size to the time in an external-files row: 22 blanks and the label. The expected texts
// put the line's third field straight after it, so a line without that field ends with the label.
const QString kGap = QString(22, u' ') + QStringLiteral("收录时间：");
// SetUp writes this into the deployment as LaunchToken. Tools of the a and b catalogues are
// expected to get it as their one argument, tools of the c catalogue to get no argument.
const QString kToken = QStringLiteral("catalogue-test-token");

// A 30 by 30 picture in a single colour, encoded as a BMP in memory. Being flat, it can be told
// apart later by one pixel.
QByteArray bmp(QColor colour) {
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Joins the lines with CR LF, ends the last one the same way and encodes the whole as GBK, the
// form in which the tests serve both lists.
QByteArray gbkLines(const QStringList& lines) {
    return toGbk(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Lines "工具N|NMB|tN|<server>/tools/cNN.exe" for N in [first, last].
QStringList toolLines(const TestHttpServer& server, int first, int last) {
    QStringList lines;
    // The first arg() fills all three %1 at once, the second puts the address in %2. N = 3 gives
    // "工具3|3MB|t3|" and an address ending in /tools/c3.exe: the number is not padded here, while
    // the local file of row 3 is c03.exe.
    for (int n = first; n <= last; ++n)
        lines << QStringLiteral("工具%1|%1MB|t%1|%2")
                     .arg(n)
                     .arg(server.url("/tools/c" + std::to_string(n) + ".exe"));
    return lines;
}

// One call of the download opener, kept so that a test can check what was asked for and later call
// the hooks as the download window would.
struct DownloadCall {
    QWidget* owner;
    PendingDownload pending;
    ToolDownloadHooks hooks;
};

// Fixture with a real catalogue on four bare pages, a local server for the lists, and recorders in
// place of program starts, message boxes and the download window. SetUp does not create the
// catalogue: a test first changes the served lists and puts its tools in place, then calls
// build(), whose first load sees them.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.makeCurrent();
        run.writeDeployment(server.baseUrl(), QStringLiteral("LaunchToken=%1\n").arg(kToken));
        QDir(run.path()).mkpath(QStringLiteral("tool"));
        QDir(run.path()).mkpath(QStringLiteral("UI/Icon"));
        // The two state icons differ in colour, so that a row's icon tells whether its tool was
        // found: green for a downloaded tool, grey for an absent one.
        run.writeBytes(QStringLiteral("UI/Icon/bb.bmp"), downloadedIcon);
        run.writeBytes(QStringLiteral("UI/Icon/aa.bmp"), absentIcon);
        // The one assistant icon that exists. The others stay absent on purpose, for the check of
        // an empty picture.
        run.writeBytes(QStringLiteral("UI/Icon/a01.bmp"), bmp(Qt::blue));
        run.writeBytes(
            QStringLiteral("gjxgx.ini"),
            toGbk(QStringLiteral("[版本]\r\n手动下载地址=http://dl.example/toolbox/\r\n")));
        // Default lists of four tools and two sites. A test that needs others serves the same path
        // again before build() or before a reload.
        server.serve("/kestrin/toolwbrj.txt", gbkLines(toolLines(server, 1, 4)));
        server.serve("/kestrin/toolmzdh.txt",
                     gbkLines({QStringLiteral("官网|2014年01月01日|http://site.example/"),
                               QStringLiteral("论坛|2013年12月20日|http://forum.example/")}));
        // The pages start 96 below the top of the window, so a position in a page plus 96 is the
        // window position that the placement test compares: 10 in the page is 106 in the window.
        host.resize(651, 445);
        for (int i = 0; i < 4; ++i) {
            // The host is the parent and deletes the pages, so the array holds plain pointers.
            pages[i] = new SkinGroupBox(QStringLiteral(" "), &host);
            pages[i]->setGeometry(0, 96, 651, 445 - 96);
        }
    }
    // Runs while the host, its pages and the server still exist, since members are destroyed after
    // TearDown. A null pointer, when no catalogue was built, is fine for delete.
    void TearDown() override { delete catalogue; }

    // Builds the catalogue and waits for both lists.
    void build() {
        // The constructor alone sets off both loads; nothing below asks for them. Their results
        // arrive through the event loop, so the opener and the spies can still be attached after
        // this line.
        catalogue = new ToolCatalogue(&host, pages);
        // Records the request where a download window would open, so that no transfer starts and
        // the test decides when the hooks are called.
        catalogue->setDownloadOpener(
            [this](QWidget* owner, const PendingDownload& p, ToolDownloadHooks h) {
                downloads.push_back({owner, p, h});
            });
        // Both spies must exist before the first wait: the site list may finish while the loop is
        // still running for the external files. That is why the second check accepts a signal
        // already counted, as waiting for another one would time out.
        QSignalSpy external(catalogue, &ToolCatalogue::externalFilesLoaded);
        QSignalSpy sites(catalogue, &ToolCatalogue::sitesLoaded);
        ASSERT_TRUE(external.wait(20000));
        ASSERT_TRUE(sites.count() > 0 || sites.wait(20000));
        // The menus are built from the catalogue's own actions and then handed back to it, so the
        // catalogue has to come first.
        menus = buildListMenus(&host, catalogue->listMenuActions());
        catalogue->setListMenus(menus);
    }
    void reloadExternal() {
        // The spy is made before the load is asked for, so the signal cannot slip by unseen.
        QSignalSpy spy(catalogue, &ToolCatalogue::externalFilesLoaded);
        catalogue->loadExternalFiles();
        ASSERT_TRUE(spy.wait(20000));
    }
    void reloadSites() {
        QSignalSpy spy(catalogue, &ToolCatalogue::sitesLoaded);
        catalogue->loadSites();
        ASSERT_TRUE(spy.wait(20000));
    }
    // The content does not matter: starts are recorded, not carried out, and the tests look at
    // whether the file is there.
    void putTool(const QString& name) {
        ASSERT_TRUE(run.writeBytes(QStringLiteral("tool/") + name, "#!tool"));
    }
    // The full path in the platform's notation, as the recorded starts and download targets are
    // compared with it as text.
    QString tool(const QString& name) const {
        return QDir::toNativeSeparators(run.file(QStringLiteral("tool/") + name));
    }
    SkinList* external() const { return catalogue->externalFilesList(); }
    // A row holds a number into its list's image list, not a picture, so the lookup takes two
    // steps. Rows count from 1.
    QImage iconOfRow(SkinList* list, int row) const {
        return list->imageList()->image(list->rowIcon(row));
    }
    QRgb iconColour(SkinList* list, int row) const {
        // Takes the middle pixel and masks off the alpha byte of 0xAARRGGBB, so that pictures with
        // and without alpha compare by colour alone.
        return iconOfRow(list, row).pixel(15, 15) & 0xFFFFFF;
    }

    TestHttpServer server;
    TempRunDir run;
    RecordingShell shell;
    FakeDialogs dialogs;
    SkinWindow host;
    std::array<QWidget*, 4> pages{};
    // Owned by the fixture. A test that replaces it has to delete the old one itself; TearDown
    // deletes whichever is left.
    ToolCatalogue* catalogue = nullptr;
    ListMenus menus;
    std::vector<DownloadCall> downloads;
    const QByteArray downloadedIcon = bmp(QColor(0, 200, 0));
    const QByteArray absentIcon = bmp(QColor(128, 128, 128));
};

TEST_F(CatalogueTest, FourCataloguesAtTheirPlacesInTheirPages) {
    build();
    struct Place {
        const char* name;
        QWidget* element;
        QWidget* page;
        // In coordinates of the host window, not of the page the element sits in.
        QRect windowRect;
    };
    // The grid has four columns 155 apart and rows 45 apart, starting at (15, 113). Button 5 is
    // the first of the second row, at y = 113 + 45 = 158; button 16 is the last of the fourth, at
    // x = 15 + 3 * 155 = 480 and y = 113 + 3 * 45 = 248.
    const Place places[] = {
        {"assistant list", catalogue->assistantList(), pages[0], QRect(28, 106, 601, 330)},
        {"grid button 1", catalogue->gridButton(1), pages[1], QRect(15, 113, 150, 40)},
        {"grid button 4", catalogue->gridButton(4), pages[1], QRect(480, 113, 150, 40)},
        {"grid button 5", catalogue->gridButton(5), pages[1], QRect(15, 158, 150, 40)},
        {"grid button 16", catalogue->gridButton(16), pages[1], QRect(480, 248, 150, 40)},
        {"external-files list", external(), pages[2], QRect(13, 108, 450, 322)},
        {"site list", catalogue->siteList(), pages[3], QRect(13, 108, 450, 322)},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.element, nullptr);
        EXPECT_EQ(p.element->parentWidget(), p.page);
        EXPECT_EQ(QRect(p.element->mapTo(&host, QPoint(0, 0)), p.element->size()), p.windowRect);
    }

    SkinList* assistant = catalogue->assistantList();
    EXPECT_EQ(assistant->viewType(), 1);
    ASSERT_EQ(assistant->rowCount(), 13);
    EXPECT_EQ(assistant->cellText(1, 0), QStringLiteral("QQ好友管理助手"));
    EXPECT_EQ(assistant->imageList()->iconSize(), QSize(40, 40));
    // a01.bmp is there, a02.bmp is not: an empty picture.
    EXPECT_TRUE(assistant->imageList()->hasPicture(assistant->rowIcon(1)));
    EXPECT_FALSE(assistant->imageList()->hasPicture(assistant->rowIcon(2)));

    EXPECT_EQ(catalogue->gridButtonCount(), 16);
    EXPECT_EQ(catalogue->gridButton(12)->caption(), QStringLiteral("Skorrin"));
    // A number past the last button gives null, not the nearest button.
    EXPECT_EQ(catalogue->gridButton(17), nullptr);

    EXPECT_EQ(external()->viewType(), 0);
    EXPECT_EQ(external()->columnCount(), 1);
    EXPECT_EQ(external()->imageList()->iconSize(), QSize(30, 30));
    SkinList* sites = catalogue->siteList();
    ASSERT_EQ(sites->columnCount(), 2);
    EXPECT_EQ(sites->columnTitle(0), QStringLiteral("网站名称"));
    EXPECT_EQ(sites->columnTitle(1), QStringLiteral("收录时间"));
}

// A tool's file name comes from the place of its line in the server's list, not from the address
// in that line. Row 12 is c12.exe whatever it is called and wherever it is fetched from.
TEST_F(CatalogueTest, ToolNumbersFollowTheServerLines) {
    server.serve("/kestrin/toolwbrj.txt", gbkLines(toolLines(server, 1, 12)));
    putTool(QStringLiteral("c12.exe"));
    build();
    ASSERT_EQ(catalogue->externalRowCount(), 12);
    EXPECT_EQ(external()->cellText(12, 0),
              QStringLiteral("工具12\r\n已下载  大小：12MB") + kGap + "t12");
    EXPECT_EQ(external()->cellText(1, 0),
              QStringLiteral("工具1\r\n未下载  大小：1MB") + kGap + "t1");
    EXPECT_EQ(iconColour(external(), 12), QColor(0, 200, 0).rgb() & 0xFFFFFF);
    EXPECT_EQ(iconColour(external(), 1), QColor(128, 128, 128).rgb() & 0xFFFFFF);
    // For this list the newest time is that of the last line. The site list takes it from the
    // first line instead, as a later test shows with two dates.
    EXPECT_EQ(catalogue->externalNewestTime(), QStringLiteral("t12"));

    // The last line is c12.exe: it starts at once, without the launch token.
    external()->setSelectedRow(12);
    catalogue->openOrDownloadExternalFile();
    ASSERT_EQ(shell.starts().size(), 1u);
    EXPECT_EQ(shell.starts()[0].path, tool("c12.exe"));
    EXPECT_TRUE(shell.starts()[0].arguments.isEmpty());
    EXPECT_TRUE(downloads.empty());

    // A line put on top renumbers every tool after it.
    QStringList lines = toolLines(server, 1, 12);
    lines.prepend(QStringLiteral("新工具|9MB|t0|") + server.url("/tools/new.exe"));
    server.serve("/kestrin/toolwbrj.txt", gbkLines(lines));
    reloadExternal();
    ASSERT_EQ(catalogue->externalRowCount(), 13);
    // Row 12 now shows 工具11 as downloaded, although the file on disk came with 工具12: the state is
    // decided by c12.exe being there and by nothing else.
    EXPECT_EQ(external()->cellText(12, 0),
              QStringLiteral("工具11\r\n已下载  大小：11MB") + kGap + "t11");
    EXPECT_EQ(external()->cellText(13, 0),
              QStringLiteral("工具12\r\n未下载  大小：12MB") + kGap + "t12");
    external()->setSelectedRow(13);
    catalogue->openOrDownloadExternalFile();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].owner, &host);
    // Source and target part ways here. The address still names c12.exe, as its line says, but the
    // file is to be saved as c13.exe because the line is now the thirteenth.
    EXPECT_EQ(downloads[0].pending.source, server.url("/tools/c12.exe"));
    EXPECT_EQ(downloads[0].pending.target, tool("c13.exe"));
    EXPECT_EQ(shell.starts().size(), 1u);

    // The window's report reloads the list.
    QSignalSpy reloaded(catalogue, &ToolCatalogue::externalFilesLoaded);
    downloads[0].hooks.reloadList();
    EXPECT_TRUE(reloaded.wait(20000));
}

// The notice is the fifth field, and it counts when the line has exactly five. With six fields no
// box is shown at all, and an empty fifth field counts as none.
TEST_F(CatalogueTest, NoticeComesFirstWithEveryAmpersandALineBreak) {
    struct Case {
        const char* name;
        QString tail;    // after the address field
        QString boxText; // empty: no box
    };
    const Case cases[] = {
        {"four fields", "", ""},
        {"five fields", "|先关闭浏览器&再打开", "先关闭浏览器\r\n再打开"},
        {"empty fifth field", "|", ""},
        {"six fields", "|注意&事项|多余", ""},
    };
    // With the file present each case ends in a start, so the count below shows that the notice
    // did not stop it.
    putTool(QStringLiteral("c01.exe"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.serve("/kestrin/toolwbrj.txt",
                     gbkLines({QStringLiteral("工具|1MB|t|http://s/c01.exe") + c.tail}));
        // The first case builds the catalogue with its own line already served; later ones load
        // the list again into the same catalogue.
        if (!catalogue)
            build();
        else
            reloadExternal();
        dialogs.skin.clear();
        // The shell keeps its starts across the cases, so each case compares with the count before
        // it. The boxes are cleared instead.
        const size_t startsBefore = shell.starts().size();
        external()->setSelectedRow(1);
        catalogue->openOrDownloadExternalFile();
        if (c.boxText.isEmpty()) {
            EXPECT_TRUE(dialogs.skin.empty());
        } else {
            ASSERT_EQ(dialogs.skin.size(), 1u);
            const SkinMessageOptions& box = dialogs.skin[0];
            EXPECT_EQ(box.text, c.boxText);
            EXPECT_EQ(box.title, QStringLiteral("Tamberlo"));
            EXPECT_EQ(box.icon, messageicon::Warning);
            EXPECT_EQ(box.buttonSet, buttonset::OK);
            EXPECT_TRUE(box.beep);
            EXPECT_FALSE(box.ownLook); // the main window's skin
            EXPECT_FALSE(box.centreOnOwner);
            EXPECT_EQ(box.owner, &host);
        }
        // Whatever the box answered, the tool starts.
        EXPECT_EQ(shell.starts().size(), startsBefore + 1);
    }
}

// A load that brings no lines empties the list but leaves the newest time at its last known value,
// whether the answer was empty, an error status or a text cut off at its first character.
TEST_F(CatalogueTest, EmptyOrFailedListLeavesTheListEmptyAndKeepsTheTime) {
    build();
    ASSERT_EQ(catalogue->externalRowCount(), 4);
    ASSERT_EQ(catalogue->siteRowCount(), 2);
    const QString externalTime = catalogue->externalNewestTime();
    const QString siteTime = catalogue->siteNewestTime();
    EXPECT_EQ(externalTime, QStringLiteral("t4"));
    // The date of the first line, though the list has a second, older one.
    EXPECT_EQ(siteTime, QStringLiteral("2014年01月01日"));

    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"empty answer",
         [&] {
             server.serve("/kestrin/toolwbrj.txt", QByteArray());
             server.serve("/kestrin/toolmzdh.txt", QByteArray());
         }},
        {"not found",
         [&] {
             server.serveStatus("/kestrin/toolwbrj.txt", 404);
             server.serveStatus("/kestrin/toolmzdh.txt", 500);
         }},
        {"text that ends at once",
         [&] {
             // The length is given because the text starts with a zero byte, at which a plain
             // literal would end. All 7 bytes are sent, and the fields after the zero must not
             // become a row.
             server.serve("/kestrin/toolwbrj.txt", QByteArray("\0|x|y|z", 7));
             server.serve("/kestrin/toolmzdh.txt", QByteArray("\0", 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills the list again before each case, so that the zero rows checked below come from
        // this case and not from the one before.
        server.serve("/kestrin/toolwbrj.txt", gbkLines(toolLines(server, 1, 4)));
        reloadExternal();
        ASSERT_EQ(catalogue->externalRowCount(), 4);
        c.arrange();
        reloadExternal();
        reloadSites();
        EXPECT_EQ(catalogue->externalRowCount(), 0);
        // A row past the end has an empty address.
        EXPECT_EQ(catalogue->downloadAddress(1), QString());
        EXPECT_EQ(catalogue->externalNewestTime(), externalTime);
        EXPECT_EQ(catalogue->siteRowCount(), 0);
        EXPECT_EQ(catalogue->siteAddress(1), QString());
        EXPECT_EQ(catalogue->siteNewestTime(), siteTime);
        // Nothing to open with no rows.
        external()->setSelectedRow(1);
        catalogue->openOrDownloadExternalFile();
        EXPECT_TRUE(downloads.empty());
    }
}

TEST_F(CatalogueTest, SelectionComesBackAfterAReload) {
    server.serve("/kestrin/toolwbrj.txt", gbkLines(toolLines(server, 1, 6)));
    build();
    external()->setSelectedRow(3);
    reloadExternal();
    // The selection is kept by row number across the reload, which rebuilds the rows.
    EXPECT_EQ(external()->selectedRow(), 3);

    // A row that is no longer there: no selection.
    external()->setSelectedRow(6);
    server.serve("/kestrin/toolwbrj.txt", gbkLines(toolLines(server, 1, 4)));
    reloadExternal();
    // Row 0 stands for no selection throughout these lists.
    EXPECT_EQ(external()->selectedRow(), 0);
}

// A line with too few fields still takes up its number. Were it dropped, 丙 would become row 2 and
// be looked for as c02.exe instead of c03.exe.
TEST_F(CatalogueTest, ShortLineKeepsItsPlaceAndEveryAbsentToolGoesToTheWindow) {
    server.serve("/kestrin/toolwbrj.txt",
                 gbkLines({QStringLiteral("甲|1MB|t1|") + server.url("/tools/c01.exe"),
                           QStringLiteral("半行|2MB"),
                           QStringLiteral("丙|3MB|t3|") + server.url("/tools/c03.exe"),
                           QStringLiteral("丁|4MB|t4|file:///bin/sh"),
                           QStringLiteral("戊|5MB|t5|http://host/QQ tool.exe")}));
    putTool(QStringLiteral("c03.exe"));
    build();
    ASSERT_EQ(catalogue->externalRowCount(), 5);
    // The line has no third field, so nothing follows the time label.
    EXPECT_EQ(external()->cellText(2, 0), QStringLiteral("半行\r\n未下载  大小：2MB") + kGap);
    EXPECT_EQ(external()->cellText(3, 0), QStringLiteral("丙\r\n已下载  大小：3MB") + kGap + "t3");

    external()->setSelectedRow(3);
    catalogue->openOrDownloadExternalFile();
    ASSERT_EQ(shell.starts().size(), 1u);
    EXPECT_EQ(shell.starts()[0].path, tool("c03.exe"));

    // Without an address, with one the download manager may not fetch, or
    // with a blank: the window takes each and says what became of it (an
    // unusable address ends there like a failed transfer).
    for (int row : {2, 4, 5}) {
        external()->setSelectedRow(row);
        catalogue->openOrDownloadExternalFile();
    }
    // The calls are in the order of the loop: rows 2, 4 and 5 are entries 0, 1 and 2.
    ASSERT_EQ(downloads.size(), 3u);
    EXPECT_EQ(downloads[0].pending.source, QString());
    EXPECT_EQ(downloads[0].pending.target, tool("c02.exe"));
    EXPECT_EQ(downloads[1].pending.source, QStringLiteral("file:///bin/sh"));
    EXPECT_EQ(downloads[2].pending.source, QStringLiteral("http://host/QQ tool.exe"));
    EXPECT_EQ(downloads[2].pending.target, tool("c05.exe"));
    // Still the one start from row 3: no absent tool was handed to the shell, not even the one
    // whose address names a local program.
    EXPECT_EQ(shell.starts().size(), 1u);
}

// A server list is kept up to its first 10,000 lines, in their places; the
// rest is not read.
TEST_F(CatalogueTest, HugeListsKeepTheirFirstTenThousandLines) {
    // Three lines over the limit, so that a list cut off too late shows up in the row count as
    // well as in the last address.
    server.serve("/kestrin/toolwbrj.txt", gbkLines(toolLines(server, 1, kMaxListLines + 3)));
    QStringList sites;
    for (int n = 1; n <= kMaxListLines + 2; ++n)
        sites << QStringLiteral("站%1|t%1|http://s%1.example/").arg(n);
    server.serve("/kestrin/toolmzdh.txt", gbkLines(sites));
    build();
    ASSERT_EQ(catalogue->externalRowCount(), kMaxListLines);
    EXPECT_EQ(external()->cellText(kMaxListLines, 0),
              QStringLiteral("工具%1\r\n未下载  大小：%1MB").arg(kMaxListLines) + kGap +
                  QStringLiteral("t%1").arg(kMaxListLines));
    EXPECT_EQ(catalogue->downloadAddress(kMaxListLines),
              server.url("/tools/c" + std::to_string(kMaxListLines) + ".exe"));
    EXPECT_EQ(catalogue->downloadAddress(kMaxListLines + 1), QString());
    // The time of the last line kept, not of the last line sent.
    EXPECT_EQ(catalogue->externalNewestTime(), QStringLiteral("t%1").arg(kMaxListLines));
    ASSERT_EQ(catalogue->siteRowCount(), kMaxListLines);
    EXPECT_EQ(catalogue->siteList()->cellText(kMaxListLines, 0),
              QStringLiteral("站%1").arg(kMaxListLines));
    EXPECT_EQ(catalogue->siteAddress(kMaxListLines),
              QStringLiteral("http://s%1.example/").arg(kMaxListLines));

    // 16 MiB of line ends: as many empty rows, the last one still a tool.
    server.serve("/kestrin/toolwbrj.txt", QByteArray(16 << 20, '\n').replace("\n\n", "\r\n"));
    // Each pair of line feeds became one CR LF, so the 16,777,216 bytes hold 8,388,608 empty
    // lines, far more than the limit.
    reloadExternal();
    EXPECT_EQ(catalogue->externalRowCount(), kMaxListLines);
    external()->setSelectedRow(kMaxListLines);
    catalogue->openOrDownloadExternalFile();
    ASSERT_EQ(downloads.size(), 1u);
    // Two digits are the least, not the most: row 10,000 is c10000.exe. The empty line has no
    // address, yet the request still goes to the window.
    EXPECT_EQ(downloads[0].pending.target, tool(QStringLiteral("c%1.exe").arg(kMaxListLines)));
}

// The three catalogues differ in the letter of the file name and in the token: row 5 of the
// assistant list is a05.exe, grid button 12 is b12.exe, external row 2 is c02.exe, and the last
// one starts without arguments.
TEST_F(CatalogueTest, DeliveredToolsStartWithTheTokenDownloadedOnesWithout) {
    putTool(QStringLiteral("a05.exe"));
    putTool(QStringLiteral("b12.exe"));
    putTool(QStringLiteral("c02.exe"));
    build();
    struct Case {
        const char* name;
        std::function<void()> act;
        QString path;
        QStringList arguments;
    };
    const Case cases[] = {
        {"assistant row 5",
         [&] {
             catalogue->assistantList()->setSelectedRow(5);
             catalogue->activateAssistantRow();
         },
         tool("a05.exe"),
         {kToken}},
        {"grid button 12 (Skorrin)",
         [&] { catalogue->pressGridButton(12); },
         tool("b12.exe"),
         {kToken}},
        {"external row 2",
         [&] {
             external()->setSelectedRow(2);
             catalogue->openOrDownloadExternalFile();
         },
         tool("c02.exe"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = shell.starts().size();
        c.act();
        ASSERT_EQ(shell.starts().size(), before + 1);
        EXPECT_EQ(shell.starts().back().path, c.path);
        EXPECT_EQ(shell.starts().back().arguments, c.arguments);
    }
    EXPECT_TRUE(dialogs.skin.empty());

    // No row selected: nothing at all.
    catalogue->assistantList()->clearSelection();
    catalogue->activateAssistantRow();
    external()->clearSelection();
    catalogue->openOrDownloadExternalFile();
    // The three starts of the table and no more.
    EXPECT_EQ(shell.starts().size(), 3u);
    EXPECT_TRUE(dialogs.skin.empty());
}

// Closing the box counts as its default answer, 1, and opens the page just like 现在就下载. Whatever
// the answer, an address that is not a web address, or is empty, opens nothing.
TEST_F(CatalogueTest, ToolMissingBoxOpensTheManualDownloadPageOnItsAnswer) {
    build();
    struct Case {
        const char* name;
        std::deque<int> answers; // empty: the box was closed
        const char* manualPage;
        QStringList opened;
    };
    const Case cases[] = {
        {"现在就下载", {1}, "http://dl.example/toolbox/", {"http://dl.example/toolbox/"}},
        {"不用了", {0}, "http://dl.example/toolbox/", {}},
        {"closed", {}, "http://dl.example/toolbox/", {"http://dl.example/toolbox/"}},
        {"not a web address", {1}, "file:///etc/passwd", {}},
        {"no address", {1}, "", {}},
    };
    for (const Case& c : cases) {
        // Both delivered catalogues must show the same box, with only the letter in the file name
        // differing.
        for (char catalogueLetter : {'a', 'b'}) {
            SCOPED_TRACE(std::string(c.name) + " " + catalogueLetter);
            // Written after build(), so the expected addresses hold only if the catalogue reads
            // the setting when the tool is asked for, not once at its creation.
            run.writeBytes(
                QStringLiteral("gjxgx.ini"),
                toGbk(QStringLiteral("[版本]\r\n手动下载地址=%1\r\n").arg(c.manualPage)));
            // While it exists this recorder receives the calls in place of the fixture's, so each
            // case starts from an empty record.
            RecordingShell local;
            dialogs.skin.clear();
            dialogs.skinAnswers = c.answers;
            if (catalogueLetter == 'a') {
                catalogue->assistantList()->setSelectedRow(7);
                catalogue->activateAssistantRow();
            } else {
                catalogue->pressGridButton(7);
            }
            ASSERT_EQ(dialogs.skin.size(), 1u);
            const SkinMessageOptions& box = dialogs.skin[0];
            // The name is spelt with a backslash in the text on all platforms, and the number is
            // padded: button 7 is 07.exe.
            EXPECT_EQ(box.text,
                      QStringLiteral("无法打开 tool\\") + QLatin1Char(catalogueLetter) +
                          QStringLiteral("07.exe 文件，\r\n可能被恶意删除！建议重新下载工具箱"));
            EXPECT_EQ(box.title, QStringLiteral("Tamberlo"));
            EXPECT_EQ(box.icon, messageicon::Question);
            EXPECT_TRUE(box.beep);
            EXPECT_FALSE(box.ownLook);
            EXPECT_FALSE(box.centreOnOwner);
            EXPECT_EQ(box.defaultButton, 1);
            EXPECT_EQ(box.buttons, (QList<MessageButton>{{QStringLiteral("现在就下载"), 1},
                                                         {QStringLiteral("不用了"), 0}}));
            EXPECT_EQ(local.openedAddresses(), c.opened);
            EXPECT_TRUE(local.starts().empty());
        }
    }
}

TEST_F(CatalogueTest, DeleteIsOfferedOnlyForAPresentFile) {
    putTool(QStringLiteral("c02.exe"));
    build();
    struct Case {
        const char* name;
        int row;
        bool enabled;
    };
    const Case cases[] = {
        {"no row selected (c00.exe)", 0, false},
        {"absent tool", 1, false},
        {"present tool", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        external()->setSelectedRow(c.row);
        // The Delete item is set for the selected row as the menu opens, so its state is read
        // after this call and the menu is closed before the next case.
        catalogue->showExternalFilesMenu(QCursor::pos());
        EXPECT_TRUE(menus.externalFiles->isVisible());
        EXPECT_EQ(menus.externalFiles->isItemEnabled(externalmenu::Delete), c.enabled);
        menus.externalFiles->close();
    }

    // Deleting: the file goes and the reloaded row says so.
    external()->setSelectedRow(2);
    QSignalSpy reloaded(catalogue, &ToolCatalogue::externalFilesLoaded);
    menus.externalFiles->trigger(externalmenu::Delete);
    ASSERT_TRUE(reloaded.wait(20000));
    EXPECT_FALSE(QFile::exists(tool("c02.exe")));
    EXPECT_TRUE(external()->cellText(2, 0).contains(QStringLiteral("\r\n未下载")));
    EXPECT_TRUE(dialogs.skin.empty());
    // The deletion reloads the list, and the selection survives that as in any other reload.
    EXPECT_EQ(external()->selectedRow(), 2);
}

TEST_F(CatalogueTest, FailedDeletionShowsTheErrorAndReloadsAnyway) {
    putTool(QStringLiteral("c02.exe"));
    build();
    test::UndeletableFile locked(tool("c02.exe"));
    // Where the file could be deleted after all, the failure below would not happen, so the test
    // is skipped rather than failed.
    if (!locked.holds())
        GTEST_SKIP() << "this file system cannot make a file undeletable for root";
    // Forgets the requests of build(), so that the reload after the failed deletion is the only
    // one recorded.
    server.clearRequests();
    external()->setSelectedRow(2);
    QSignalSpy reloaded(catalogue, &ToolCatalogue::externalFilesLoaded);
    catalogue->deleteExternalFile();
    ASSERT_EQ(dialogs.skin.size(), 1u);
    EXPECT_EQ(dialogs.skin[0].text, QStringLiteral("文件删除失败！请检查该文件是否正在运行中！"));
    EXPECT_EQ(dialogs.skin[0].title, QStringLiteral("Tamberlo"));
    EXPECT_EQ(dialogs.skin[0].icon, messageicon::Error);
    EXPECT_EQ(dialogs.skin[0].buttonSet, buttonset::OK);
    EXPECT_TRUE(dialogs.skin[0].beep);
    ASSERT_TRUE(reloaded.wait(20000));
    // One request, for the external files alone: the deletion reloads its own list even when it
    // failed, and leaves the sites as they are.
    EXPECT_EQ(server.requestedPaths(), std::vector<std::string>{"/kestrin/toolwbrj.txt"});
    EXPECT_TRUE(QFile::exists(tool("c02.exe")));
    EXPECT_TRUE(external()->cellText(2, 0).contains(QStringLiteral("\r\n已下载")));
}

// Items are numbered from 1 and the separator takes a number too, so opening is item 3 and
// deleting item 4.
TEST_F(CatalogueTest, ListMenusInOrderAndWhatTheirItemsDo) {
    putTool(QStringLiteral("c01.exe"));
    build();
    PopupMenu* ext = menus.externalFiles;
    ASSERT_EQ(ext->itemCount(), 4);
    EXPECT_EQ(ext->itemText(1), QStringLiteral("刷新该列表"));
    EXPECT_TRUE(ext->isSeparator(2));
    EXPECT_EQ(ext->itemText(3), QStringLiteral("打开或下载该文件"));
    EXPECT_EQ(ext->itemText(4), QStringLiteral("删除该文件"));
    ASSERT_EQ(menus.sites->itemCount(), 1);
    EXPECT_EQ(menus.sites->itemText(1), QStringLiteral("刷新该列表"));

    struct Case {
        const char* name;
        PopupMenu* menu;
        int item;
        int row;
        std::vector<std::string> requests;
        size_t starts;
        size_t downloadWindows;
    };
    const Case cases[] = {
        {"refresh the external files", ext, 1, 0, {"/kestrin/toolwbrj.txt"}, 0, 0},
        // Opens the selected tool like a double-click, or downloads it.
        {"open a present tool", ext, 3, 1, {}, 1, 0},
        {"download an absent tool", ext, 3, 2, {}, 0, 1},
        {"refresh the sites", menus.sites, 1, 0, {"/kestrin/toolmzdh.txt"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingShell local;
        downloads.clear();
        server.clearRequests();
        external()->setSelectedRow(c.row);
        // One signal serves both lists, so the same spy fits each row of the table.
        QSignalSpy reloaded(catalogue, &ToolCatalogue::listsReloaded);
        c.menu->trigger(c.item);
        // Opening or downloading is done when trigger() returns and loads no list; waiting for a
        // reload there would run into the timeout.
        if (!c.requests.empty()) {
            ASSERT_TRUE(reloaded.wait(20000));
        }
        EXPECT_EQ(server.requestedPaths(), c.requests);
        EXPECT_EQ(local.starts().size(), c.starts);
        EXPECT_EQ(downloads.size(), c.downloadWindows);
    }
}

TEST_F(CatalogueTest, SitesOpenAsWebAddressesOnly) {
    server.serve(
        "/kestrin/toolmzdh.txt",
        gbkLines({QStringLiteral("官网|2014年|http://site.example/|多余"),
                  QStringLiteral("本地|2013年|file:///etc/passwd"), QStringLiteral("只有名字"),
                  QStringLiteral("空格|2012年|http://site.example/a b{c}")}));
    build();
    SkinList* sites = catalogue->siteList();
    ASSERT_EQ(sites->rowCount(), 4);
    EXPECT_EQ(sites->cellText(1, 0), QStringLiteral("官网"));
    EXPECT_EQ(sites->cellText(1, 1), QStringLiteral("2014年"));
    EXPECT_EQ(catalogue->siteNewestTime(), QStringLiteral("2014年"));
    // Row 0 comes last and stands for no selection. It must add neither an opened address nor a
    // box, which the counts of two and two below confirm.
    for (int row : {1, 2, 3, 4, 0}) {
        sites->setSelectedRow(row);
        catalogue->openSite();
    }
    // A blank or a brace is sent as a browser would send it.
    EXPECT_EQ(shell.openedAddresses(),
              (QStringList{QStringLiteral("http://site.example/"),
                           QStringLiteral("http://site.example/a%20b%7Bc%7D")}));
    // The others say that they cannot be opened.
    ASSERT_EQ(dialogs.plain.size(), 2u);
    EXPECT_EQ(dialogs.plain[0].text, siteNotOpenedText(QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(dialogs.plain[0].text.startsWith(QStringLiteral("无法打开该网站的地址：")));
    EXPECT_EQ(dialogs.plain[0].title, QStringLiteral("Tamberlo"));
    EXPECT_EQ(dialogs.plain[0].icon, PlainIcon::Error);
    // The line with only a name has no address, so the message is the one for an empty text.
    EXPECT_EQ(dialogs.plain[1].text, siteNotOpenedText(QString()));

    // A double-click on a row opens it.
    host.show();
    QTest::mouseDClick(sites, Qt::LeftButton, {}, sites->rowRect(1).center());
    EXPECT_EQ(shell.openedAddresses().size(), 3);
}

// The two lists are fetched one after the other, the external files first. A server that never
// answers the first one therefore holds back the second, but not the window.
TEST_F(CatalogueTest, ListsAreAskedForInOrderAndAStalledServerFreezesNothing) {
    build();
    EXPECT_EQ(server.requestedPaths(),
              (std::vector<std::string>{"/kestrin/toolwbrj.txt", "/kestrin/toolmzdh.txt"}));
    delete catalogue;
    // Cleared so that TearDown cannot delete the same catalogue twice if the test ends before the
    // new one is made.
    catalogue = nullptr;

    server.clearRequests();
    // Has to be in place before the new catalogue exists, as its constructor sets off the load.
    server.stall("/kestrin/toolwbrj.txt");
    putTool(QStringLiteral("b03.exe"));
    // Not through build(), which would wait for a list that does not come.
    catalogue = new ToolCatalogue(&host, pages);
    // The window goes on with its work: timers run, clicks start tools.
    bool timerRan = false;
    QTimer::singleShot(0, &host, [&] { timerRan = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerRan; }, 5000));
    // Waits until the request has reached the server, so that the checks below are made while the
    // load is really hanging.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto paths = server.requestedPaths();
            return !paths.empty();
        },
        10000));
    // b03.exe is on disk, so the start needs nothing from the server and happens within the call.
    catalogue->pressGridButton(3);
    EXPECT_EQ(shell.starts().size(), 1u);
    // The site list waits its turn behind the external-files list.
    EXPECT_EQ(server.requestedPaths(), std::vector<std::string>{"/kestrin/toolwbrj.txt"});
    EXPECT_EQ(catalogue->externalRowCount(), 0);
}

// With 300 rows there are 300 entries in the image list but just two pictures behind them, one for
// downloaded tools and one for absent ones, so a long list costs no picture per row.
TEST_F(CatalogueTest, RowsShareTheirIconPictures) {
    server.serve("/kestrin/toolwbrj.txt", gbkLines(toolLines(server, 1, 300)));
    putTool(QStringLiteral("c07.exe"));
    build();
    ASSERT_EQ(catalogue->externalRowCount(), 300);
    const ImageList& icons = *external()->imageList();
    EXPECT_EQ(icons.count(), 300);
    EXPECT_EQ(icons.distinctPictureCount(), 2);
    // Equal cache keys mean that two images share the same pixel data, not merely look alike. Rows
    // 1 and 300 are both absent, while row 7 has its file and so the other picture.
    EXPECT_EQ(iconOfRow(external(), 1).cacheKey(), iconOfRow(external(), 300).cacheKey());
    EXPECT_NE(iconOfRow(external(), 1).cacheKey(), iconOfRow(external(), 7).cacheKey());
}

} // namespace
} // namespace tamberlo::launcher
