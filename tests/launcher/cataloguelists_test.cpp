// What one load of the external-files list and of the site list makes of the
// server's bytes: row texts, tool numbers, addresses, notices, newest times.

#include "common/gbk.h"
#include "common/webaddress.h"
#include "launcher/catalogue/cataloguelists.h"
#include "launcher/catalogue/toolstarts.h"
#include "platform/downloadsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

// Feeds GBK text with fields split by '|' to externalFilesRows and siteRows, then compares the
// parallel lists that come back, where one index stands for one server line. Tables of named cases
// cover short, empty and surplus fields; later tests cover the tool number given to the presence
// callback, the file names found in a folder, and the length limits. noticeText and
// isDownloadAddress are tested alone and on values taken from the rows. Expected row texts are
// built from kGap and absentRow, so both must match the launcher's row layout character for
// character, spaces included.
const QString kGap = QString(22, u' ') + QStringLiteral("收录时间：");

// Gives the two-line text of a row whose tool is not on disk. Empty arguments leave the labels and
// the gap in place, which is how the rows of short and empty lines are expected to look.
QString absentRow(const QString& title, const QString& size, const QString& time) {
    return title + QStringLiteral("\r\n未下载  大小：") + size + kGap + time;
}

TEST(ExternalFilesRows, RowsFollowTheServerLines) {
    struct Case {
        const char* name;
        QString text;
        QStringList texts;
        QStringList addresses;
        QStringList notices;
        QString newest;
    };
    // A notice counts only when the line has exactly five fields; with four or six it is empty.
    // Missing fields become empty strings instead of dropping the line, so "只有标题|2MB" still takes
    // index 1 and the tool after it keeps number 3.
    const Case cases[] = {
        {"four fields, no notice",
         "取色器|0.35MB|2013年11月02日|http://s/c01.exe",
         {absentRow("取色器", "0.35MB", "2013年11月02日")},
         {"http://s/c01.exe"},
         {""},
         "2013年11月02日"},
        {"five fields: the notice is kept as written",
         "桌面|1MB|t1|http://s/c01.exe|先关闭&再打开",
         {absentRow("桌面", "1MB", "t1")},
         {"http://s/c01.exe"},
         {"先关闭&再打开"},
         "t1"},
        {"empty fifth field: no notice",
         "a|1|t|http://s/a|",
         {absentRow("a", "1", "t")},
         {"http://s/a"},
         {""},
         "t"},
        {"six fields: no notice even with the fifth filled",
         "a|1|t|http://s/a|注意|多余",
         {absentRow("a", "1", "t")},
         {"http://s/a"},
         {""},
         "t"},
        {"newest time is the LAST line's",
         "a|1|早|http://s/1\r\nb|2|晚|http://s/2\r\n",
         {absentRow("a", "1", "早"), absentRow("b", "2", "晚")},
         {"http://s/1", "http://s/2"},
         {"", ""},
         "晚"},
        {"a short line keeps its place with empty fields",
         "a|1|t1|http://s/1\r\n只有标题|2MB\r\nc|3|t3|http://s/3",
         {absentRow("a", "1", "t1"), absentRow("只有标题", "2MB", ""), absentRow("c", "3", "t3")},
         {"http://s/1", "", "http://s/3"},
         {"", "", ""},
         "t3"},
        {"an empty middle line is an empty row",
         "a|1|t1|http://s/1\r\n\r\nc|3|t3|http://s/3",
         {absentRow("a", "1", "t1"), absentRow("", "", ""), absentRow("c", "3", "t3")},
         {"http://s/1", "", "http://s/3"},
         {"", "", ""},
         "t3"},
        {"a short last line gives an empty newest time",
         "a|1|t1|http://s/1\r\nb",
         {absentRow("a", "1", "t1"), absentRow("b", "", "")},
         {"http://s/1", ""},
         {"", ""},
         ""},
        {"empty text: no rows", "", {}, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback denies every tool, so the texts all take the "未下载" form and the table tests
        // the splitting alone.
        const ExternalFilesRows rows = externalFilesRows(toGbk(c.text), [](int) { return false; });
        EXPECT_EQ(rows.texts, c.texts);
        EXPECT_EQ(rows.addresses, c.addresses);
        EXPECT_EQ(rows.notices, c.notices);
        EXPECT_EQ(rows.newestTime, c.newest);
        // The flags must be as many as the texts; a list of another length fails here even if it
        // holds nothing but false.
        EXPECT_EQ(rows.downloaded, QList<bool>(c.texts.size(), false));
    }
}

TEST(ExternalFilesRows, ToolNumberIsTheLineNumber) {
    QString text;
    for (int i = 1; i <= 12; ++i)
        text += QStringLiteral("工具%1|1MB|t%1|http://s/x\r\n").arg(i);
    // Records the numbers in call order, which proves that the callback is asked once per row,
    // ascending, and counted from 1 rather than 0.
    std::vector<int> asked;
    const ExternalFilesRows rows = externalFilesRows(toGbk(text), [&](int n) {
        asked.push_back(n);
        return n == 12;
    });
    ASSERT_EQ(rows.count(), 12);
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Row index 11 is tool number 12, the one number the callback accepts.
    EXPECT_TRUE(rows.downloaded[11]);
    EXPECT_EQ(rows.texts[11],
              QStringLiteral("工具12\r\n已下载  大小：1MB") + kGap + QStringLiteral("t12"));
    EXPECT_FALSE(rows.downloaded[0]);
    // The number is padded to two digits but not cut to two: 9 gives c09.exe, 12 gives c12.exe and
    // 100 gives c100.exe. The expected path goes through toNativeSeparators because toolPath
    // answers with the platform's own separators.
    EXPECT_TRUE(
        toolPath('c', 12).endsWith(QDir::toNativeSeparators(QStringLiteral("/tool/c12.exe"))));
    EXPECT_TRUE(toolPath('c', 9).endsWith(QStringLiteral("c09.exe")));
    EXPECT_TRUE(toolPath('c', 100).endsWith(QStringLiteral("c100.exe")));
}

TEST(ExternalFilesRows, OnlyPlainFilesCountAsPresent) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("c01.exe")));
    // Opening for writing creates the file with no content, so an empty file counts as present
    // too.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A folder may bear a tool's file name; it must not make that tool look downloaded.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("c02.exe")));
    const QSet<QString> names = fileNamesIn(dir.path());
    EXPECT_TRUE(names.contains(QStringLiteral("c01.exe")));
    EXPECT_FALSE(names.contains(QStringLiteral("c02.exe")));
    // A folder that does not exist gives an empty set, the same as one without files.
    EXPECT_TRUE(fileNamesIn(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(SiteRows, NameTimeAndAddressPerLine) {
    struct Case {
        const char* name;
        QString text;
        QStringList names, times, addresses;
        QString newest;
    };
    // Unlike the external-files list, the newest time here comes from the first line. When that
    // line is short the result is empty, even though the second line has the time "t".
    const Case cases[] = {
        {"newest time is the FIRST line's; fields after the third ignored",
         "官网|2014年|http://a/|多余\r\n论坛|2013年|http://b/",
         {"官网", "论坛"},
         {"2014年", "2013年"},
         {"http://a/", "http://b/"},
         "2014年"},
        {"short line keeps its place",
         "只有名字\r\nb|t|http://b/",
         {"只有名字", "b"},
         {"", "t"},
         {"", "http://b/"},
         ""},
        {"empty text", "", {}, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SiteRows rows = siteRows(toGbk(c.text));
        EXPECT_EQ(rows.names, c.names);
        EXPECT_EQ(rows.times, c.times);
        EXPECT_EQ(rows.addresses, c.addresses);
        EXPECT_EQ(rows.newestTime, c.newest);
    }
}

TEST(CatalogueTexts, NoticeLinesAndDownloadAddresses) {
    EXPECT_EQ(noticeText(QStringLiteral("先关闭&再打开")), QStringLiteral("先关闭\r\n再打开"));
    // Each '&' becomes one line break, with no trimming at the ends and no merging of neighbours:
    // "&a&&" gives one break, the letter, then two breaks.
    EXPECT_EQ(noticeText(QStringLiteral("&a&&")), QStringLiteral("\r\na\r\n\r\n"));
    EXPECT_EQ(noticeText(QStringLiteral("无")), QStringLiteral("无"));

    // As a browser or curl would send them; the scheme rule stays.
    const std::pair<const char*, bool> addresses[] = {
        {"http://127.0.0.1:8640/tools/c01.exe", true},
        {"https://example.com/c.exe", true},
        {"FTP://example.com/c.exe", true},
        {" http://example.com/c.exe ", true},
        {"http://host/QQ tool.exe", true},
        {"http://host/{a}^<b>\"c\"`d`.exe", true},
        {"http://host/100%.exe", true},
        {"http://host/%E5%B7%A5.exe", true},
        {"", false},
        {"c01.exe", false},
        {"file:///bin/sh", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"tencent://message/?uin=1", false},
        {"ht tp://host/c.exe", false},
        {"http://bad host/c.exe", false},
    };
    // The table accepts http, https and ftp in either letter case, with blanks around the address
    // or inside its path. A blank in the scheme or host, a missing host or another scheme is
    // refused.
    for (const auto& [address, ok] : addresses)
        EXPECT_EQ(isDownloadAddress(QString::fromUtf8(address)), ok) << address;
    const QString longest = QStringLiteral("http://host/") + QString(kMaxAddressLength - 12, u'a');
    EXPECT_TRUE(isDownloadAddress(longest));
    EXPECT_FALSE(isDownloadAddress(longest + u'a'));
}

// A notice of any length gives a box that fits a screen.
TEST(CatalogueTexts, LongNoticesAreCut) {
    // The limits add 2 for the "……" that marks a cut. In the second case a break takes two
    // characters, hence the factor 2 on the number of lines.
    const struct {
        const char* name;
        QString notice;
        qsizetype maxLength;
        int lines;
        bool cut;
    } cases[] = {
        {"one line of a million characters", QString(1 << 20, u'注'), kMaxNoticeLength + 2, 1,
         true},
        {"a million line breaks", QString(1 << 20, u'&'), 2 * kMaxNoticeLines + 2, kMaxNoticeLines,
         true},
        {"the longest notice kept whole", QString(kMaxNoticeLength, u'a'), kMaxNoticeLength, 1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = noticeText(c.notice);
        EXPECT_LE(text.size(), c.maxLength);
        // Breaks stand between lines, so a text with no break counts as one line.
        EXPECT_EQ(text.count(QStringLiteral("\r\n")) + 1, c.lines);
        EXPECT_EQ(text.endsWith(QStringLiteral("……")), c.cut);
    }
}

// Fields of a million characters: a row gets what it can show, an address
// stays whole up to its bound and is then recognisably too long.
TEST(ExternalFilesRows, LongFieldsAreCutToWhatARowShows) {
    const QString mega(1 << 20, u'工');
    const QString address = QStringLiteral("http://s/") + QString(kMaxAddressLength - 9, u'a');
    const QString line = mega + u'|' + mega + u'|' + mega + u'|' + address + u'|' + mega;
    const ExternalFilesRows rows = externalFilesRows(toGbk(line), [](int) { return false; });
    ASSERT_EQ(rows.count(), 1);
    // The limit counts characters, not GBK bytes: 工 takes two bytes, yet kMaxShownField of them
    // are expected. Title, size and time are each cut on their own.
    const QString cut = mega.left(kMaxShownField);
    EXPECT_EQ(rows.texts[0], absentRow(cut, cut, cut));
    EXPECT_EQ(rows.newestTime, cut);
    EXPECT_EQ(rows.addresses[0], address);
    EXPECT_TRUE(isDownloadAddress(rows.addresses[0]));
    EXPECT_LE(noticeText(rows.notices[0]).size(), kMaxNoticeLength + 2);

    const ExternalFilesRows tooLong =
        externalFilesRows(toGbk(QStringLiteral("t|1MB|t|") + address + QStringLiteral("aaaa")),
                          [](int) { return false; });
    // The address is four characters over the limit and is kept at limit plus one. Cut to the
    // limit itself, it would pass isDownloadAddress as a different, wrong address.
    EXPECT_EQ(tooLong.addresses[0].size(), kMaxAddressLength + 1);
    EXPECT_FALSE(isDownloadAddress(tooLong.addresses[0]));

    // A field's own line breaks would add lines to the row.
    EXPECT_EQ(shownField(QStringLiteral("a\rb\nc")), QStringLiteral("a b c"));

    // The site list shares the same limit for name and time, and the address behind two oversized
    // fields still arrives intact.
    const SiteRows sites =
        siteRows(toGbk(mega + u'|' + mega + QStringLiteral("|http://site.example/")));
    ASSERT_EQ(sites.count(), 1);
    EXPECT_EQ(sites.names[0], cut);
    EXPECT_EQ(sites.times[0], cut);
    EXPECT_EQ(sites.newestTime, cut);
    EXPECT_EQ(sites.addresses[0], QStringLiteral("http://site.example/"));
}

} // namespace
} // namespace tamberlo::launcher
