/*
 * Pins down how settings are read from and written to GBK-encoded ini files. The fixture puts raw
 * bytes on disk itself, so each test controls line ends, blanks and encoding exactly, and reads
 * raw bytes back to see what a write did to the rest of the file. Reads are checked for matching,
 * defaults, quotes, the length limit and speed on huge input; writes for creating, replacing and
 * adding keys without disturbing other lines.
 */
#include "common/gbk.h"
#include "common/inifile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("a.ini")) const {
        return QDir(dir_.path()).filePath(name);
    }
    // Opening with WriteOnly truncates, so a test can call this repeatedly and each call replaces
    // the whole file. The content is flushed when f goes out of scope, before the code under test
    // opens the path.
    void writeRaw(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that can't be opened reads as empty, so a comparison with expected content fails
    // instead of crashing.
    QByteArray readRaw() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
};

// The irregular parts are deliberate: blanks around one separator and value, an empty line between
// the sections, and a key that appears twice in different case. Tests that write compare against
// these bytes, so a change here affects them too.
const QByteArray kSample = toGbk(QStringLiteral("; comment line\r\n"
                                                "[版本]\r\n"
                                                "服务器最新版本 =  v4.0.6  \r\n"
                                                "更新时间=2026-12-01\r\n"
                                                "\r\n"
                                                "[其他]\r\n"
                                                "反馈地址=http://fb.example/\r\n"
                                                "Key=first\r\n"
                                                "KEY=second\r\n"));

struct ReadCase {
    const char* name;
    QString section;
    QString key;
    QString defaultValue;
    QString expected;
};

TEST_F(IniFileTest, ReadsWithProfileSemantics) {
    writeRaw(kSample);
    const ReadCase cases[] = {
        {"trimmed value", "版本", "服务器最新版本", "", "v4.0.6"},
        {"plain value", "版本", "更新时间", "x", "2026-12-01"},
        {"section name ignores case", "其他", "反馈地址", "", "http://fb.example/"},
        {"key name ignores case, first wins", "其他", "kEy", "", "first"},
        {"missing key gives default", "版本", "手动下载地址", "dflt", "dflt"},
        {"missing key without default is empty", "版本", "手动下载地址", "", ""},
        {"missing section gives default", "nope", "服务器最新版本", "v4.0.5", "v4.0.5"},
        {"ascii section case", "OTHER", "key", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readIniValue(path(), c.section, c.key, c.defaultValue), c.expected) << c.name;
    // A file that does not exist behaves like a missing key: the caller's default comes back.
    EXPECT_EQ(readIniValue(path(QStringLiteral("missing.ini")), QStringLiteral("版本"),
                           QStringLiteral("服务器最新版本"), QStringLiteral("v4.0.5")),
              QStringLiteral("v4.0.5"));
}

TEST_F(IniFileTest, MatchingQuotesAroundAValueAreDropped) {
    const struct {
        const char* line;
        QString expected;
    } cases[] = {
        {"k=\"v4.0.5\"", "v4.0.5"},
        {"k='v4.0.5'", "v4.0.5"},
        {"k =  \"a b\"  ", "a b"},      // blanks trimmed before the quotes are looked at
        {"k=\" inside \"", " inside "}, // blanks inside the quotes stay
        {"k=\"\"", ""},
        {"k='\"x\"'", "\"x\""},     // one pair only
        {"k=\"v4.0.5", "\"v4.0.5"}, // unmatched quotes stay
        {"k=v4.0.5\"", "v4.0.5\""},
        {"k=\"x'", "\"x'"},
        {"k=\"", "\""},
        {"k=a\"b\"", "a\"b\""},
    };
    for (const auto& c : cases) {
        writeRaw(QByteArray("[s]\r\n") + c.line + "\r\n");
        EXPECT_EQ(readIniValue(path(), "s", "k"), c.expected) << c.line;
    }
    writeRaw(toGbk(QStringLiteral("[版本]\r\n服务器最新版本=\"v4.0.5\"\r\n")));
    EXPECT_EQ(readIniValue(path(), QStringLiteral("版本"), QStringLiteral("服务器最新版本")),
              QStringLiteral("v4.0.5"));
}

// Several reads of one server answer up to the fetch cap, as the main window
// makes them. The bound is far above the expected time; a parse that is
// quadratic in the line length, or repeated for every key, misses it by
// minutes.
TEST_F(IniFileTest, AnswersUpToTheFetchCapAreReadQuickly) {
    constexpr qsizetype kCap = 16 * 1024 * 1024;
    QByteArray sections;
    // The count ends this loop, not the size: a section takes at most 19 bytes, as in "[s99999]"
    // and "k=99999" with their line ends, so 100,000 of them stay below 2 MB. The wanted section
    // comes last, so a read has to get past all the others.
    for (int i = 0; sections.size() < kCap - 64 && i < 100000; ++i)
        sections += "[s" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
    sections += toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v9\r\n"));
    const QByteArray head = toGbk(QStringLiteral("[版本]\r\n服务器最新版本="));
    // Expected versions follow from the limit of 10239 bytes per value. Single-byte text keeps
    // 10239 characters; double-byte text keeps 5119, since 5119 * 2 = 10238 and the one byte left
    // over can't hold another character. The lines without a usable section or key give an empty
    // version.
    const struct {
        const char* name;
        QByteArray content;
        QString expectedVersion;
    } cases[] = {
        {"one line of 1 MiB", head + QByteArray(1024 * 1024, 'a'), QString(10239, 'a')},
        {"one line of 16 MiB without a line end", QByteArray(kCap, 'x'), ""},
        {"one line of 16 MiB of separators", QByteArray(kCap, '='), ""},
        {"one value of 16 MiB", head + QByteArray(kCap - head.size(), 'b'), QString(10239, 'b')},
        {"one line of 16 MiB of double-byte characters",
         head + toGbk(QString(kCap / 2 - head.size(), QChar(0x4E2D))),
         QString(10238 / 2, QChar(0x4E2D))},
        {"100,000 sections", sections, "v9"},
    };
    for (const auto& c : cases) {
        writeRaw(c.content);
        QElapsedTimer t;
        t.start();
        QString version;
        // Four rounds of three keys make twelve reads of the same file within one time bound. Two
        // of the keys are absent in every case, so the cost of a failed search is measured as
        // well.
        for (int round = 0; round < 4; ++round) {
            version =
                readIniValue(path(), QStringLiteral("版本"), QStringLiteral("服务器最新版本"));
            readIniValue(path(), QStringLiteral("版本"), QStringLiteral("更新时间"));
            readIniValue(path(), QStringLiteral("其他"), QStringLiteral("反馈地址"));
        }
        EXPECT_LT(t.elapsed(), 10000) << c.name;
        EXPECT_EQ(version, c.expectedVersion) << c.name;
    }
}

TEST_F(IniFileTest, AsciiSectionNamesIgnoreCase) {
    writeRaw("[Settings]\r\nName = Value \r\n");
    EXPECT_EQ(readIniValue(path(), "SETTINGS", "name"), "Value");
    EXPECT_EQ(readIniValue(path(), "settings", "NAME"), "Value");
}

// The section header is the last line of the file, so the search runs out of input right after
// finding the section.
TEST_F(IniFileTest, SectionWithoutKeysGivesDefault) {
    writeRaw(toGbk(QStringLiteral("[版本]\r\n")));
    EXPECT_EQ(readIniValue(path(), QStringLiteral("版本"), QStringLiteral("服务器最新版本"),
                           QStringLiteral("v4.0.5")),
              QStringLiteral("v4.0.5"));
}

TEST_F(IniFileTest, ValueIsCutAtTheLengthLimitWithoutSplittingACharacter) {
    // 10238 ASCII bytes then a double-byte character that would cross the limit.
    QByteArray value(10238, 'a');
    // This makes 10240 bytes, one more than the limit. Cutting at 10239 would leave only the lead
    // byte of the character, so the whole character goes and 10238 remain.
    value += toGbk(QStringLiteral("中"));
    writeRaw("[s]\r\nk=" + value + "\r\n");
    const QString got = readIniValue(path(), "s", "k");
    EXPECT_EQ(got.size(), 10238);
    EXPECT_TRUE(got.startsWith(QStringLiteral("aaa")));

    // With single-byte text nothing is split, so the full 10239 characters survive.
    writeRaw("[s]\r\nk=" + QByteArray(20000, 'b') + "\r\n");
    EXPECT_EQ(readIniValue(path(), "s", "k").size(), 10239);
}

TEST_F(IniFileTest, WriteCreatesFileAndSection) {
    ASSERT_TRUE(writeIniValue(path(), QStringLiteral("工具箱设置"),
                              QStringLiteral("退出工具箱的同时"), QStringLiteral("2")));
    // The first write starts without a file, so the exact bytes show that the section header and
    // the key are both created, encoded in GBK and ended with CRLF.
    EXPECT_EQ(readRaw(), toGbk(QStringLiteral("[工具箱设置]\r\n退出工具箱的同时=2\r\n")));
    ASSERT_TRUE(writeIniValue(path(), QStringLiteral("更新"), QStringLiteral("自动启动"),
                              QStringLiteral("真")));
    EXPECT_EQ(readIniValue(path(), QStringLiteral("更新"), QStringLiteral("自动启动")),
              QStringLiteral("真"));
    // Adding a second section must leave the first one readable.
    EXPECT_EQ(
        readIniValue(path(), QStringLiteral("工具箱设置"), QStringLiteral("退出工具箱的同时")),
        QStringLiteral("2"));
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLine) {
    writeRaw(kSample);
    ASSERT_TRUE(writeIniValue(path(), QStringLiteral("版本"), QStringLiteral("更新时间"),
                              QStringLiteral("今天")));
    // Only the value's bytes may differ. The comment, the blanks around the other key's separator
    // and the duplicate key have to come back byte for byte, which reading values alone would not
    // show.
    QByteArray expected = kSample;
    expected.replace(toGbk(QStringLiteral("更新时间=2026-12-01")),
                     toGbk(QStringLiteral("更新时间=今天")));
    EXPECT_EQ(readRaw(), expected);

    // A new key lands at the end of its section, before the blank separator.
    ASSERT_TRUE(
        writeIniValue(path(), QStringLiteral("版本"), QStringLiteral("新键"), QStringLiteral("1")));
    EXPECT_TRUE(readRaw().contains(toGbk(QStringLiteral("更新时间=今天\r\n新键=1\r\n\r\n[其他]"))));
    EXPECT_TRUE(readRaw().startsWith("; comment line\r\n"));
}

TEST_F(IniFileTest, WriteNormalisesLineEndsToCrLf) {
    writeRaw("[a]\nx=1\n[b]\ny=2\n");
    ASSERT_TRUE(writeIniValue(path(), "b", "y", "3"));
    // The lines of [a] are not the target of the write, yet their bare LF becomes CRLF too: the
    // whole file is written with one kind of line end.
    EXPECT_EQ(readRaw(), QByteArray("[a]\r\nx=1\r\n[b]\r\ny=3\r\n"));
}

TEST_F(IniFileTest, GbkCharacterWithEqualsTrailByteIsNotASeparator) {
    // No GBK trail byte is '=' (0x3D is below 0x40), but '|' (0x7C) is; a key
    // holding such a character must still round-trip.
    const QString key = QStringLiteral("坾键"); // 坾 encodes as 0x88 0x7C
    // Confirms the premise first: if this character had no '|' as its second byte, the round trip
    // below would prove nothing about trail bytes.
    ASSERT_EQ(toGbk(QStringLiteral("坾")).at(1), '|');
    ASSERT_TRUE(writeIniValue(path(), QStringLiteral("节"), key, QStringLiteral("值")));
    EXPECT_EQ(readIniValue(path(), QStringLiteral("节"), key), QStringLiteral("值"));
}

} // namespace
