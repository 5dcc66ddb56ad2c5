// The operating system's file calls (platform/os), the same on every system.
#include "platform/os/codepage.h"
#include "platform/os/filereplace.h"
#include "platform/os/osfile.h"
#include "platform/os/processinfo.h"
#include "platform/os/sharedlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace tamberlo;
using os::OsFile;

namespace {

// Reads through QFile, not through os::, so the check does not lean on the code it checks. The
// marker keeps a file that cannot be opened from passing for an empty one.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST(OsFile, CreatesOnlyNewFilesAndReadsAndWritesAtOffsets) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    OsFile file(path, OsFile::Access::CreateNew);
    ASSERT_TRUE(file.isOpen());
    EXPECT_TRUE(file.isRegularFile());
    // The second half goes in first, at offset 4 of an empty file, and the write at 0 then fills
    // the gap: the order of writes does not matter.
    EXPECT_TRUE(file.writeAt(4, "efgh", 4));
    EXPECT_TRUE(file.writeAt(0, "abcd", 4));
    EXPECT_EQ(file.size(), 8);
    EXPECT_TRUE(file.sync());
    file.close();
    EXPECT_FALSE(file.isOpen());
    // Tried after close(), so the refusal comes from the name alone and not from a handle still
    // open.
    EXPECT_FALSE(OsFile(path, OsFile::Access::CreateNew).isOpen()) << "the name exists";

    const OsFile reader(path, OsFile::Access::Read);
    ASSERT_TRUE(reader.isOpen());
    char buffer[16] = {};
    EXPECT_EQ(reader.readAt(2, buffer, 4), 4);
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("cdef"));
    // Offset 6 of 8 bytes leaves two. A short count is no error, and 0 marks the end, so a reading
    // loop can stop on it.
    EXPECT_EQ(reader.readAt(6, buffer, 16), 2) << "cut at the end";
    EXPECT_EQ(reader.readAt(8, buffer, 16), 0) << "at the end";

    // The reader is still open, so opening for writing and truncating must both work beside
    // another handle on the same file.
    const OsFile writer(path, OsFile::Access::ReadWrite);
    ASSERT_TRUE(writer.isOpen());
    EXPECT_TRUE(writer.truncate(3));
    EXPECT_EQ(writer.size(), 3);
    EXPECT_EQ(contents(path), QByteArray("abc"));
}

TEST(OsFile, MissingFilesAndFoldersAreNoRegularFiles) {
    QTemporaryDir dir;
    const OsFile missing(dir.filePath("none"), OsFile::Access::Read);
    EXPECT_FALSE(missing.isOpen());
    // Asked of the class and not of the object, so it is read straight after the failed open,
    // before another call can fail.
    EXPECT_FALSE(OsFile::lastErrorText().isEmpty());
    // A size of 0 would be that of an empty file; -1 says there is no open file to measure.
    EXPECT_EQ(missing.size(), -1);
    // A folder either does not open as a file or opens as no regular one.
    EXPECT_FALSE(OsFile(dir.path(), OsFile::Access::Read).isRegularFile());
    EXPECT_FALSE(os::isRegularFile(dir.path()));
    EXPECT_FALSE(os::isRegularFile(dir.filePath("none")));
    // Failure comes back as an empty array, so isEmpty() alone does not tell a caller whether the
    // file was missing or merely empty.
    EXPECT_TRUE(os::readRegularFile(dir.path()).isEmpty());
    EXPECT_TRUE(os::readRegularFile(dir.filePath("none")).isEmpty());
}

// Connections of one download write their own ranges of one file at once.
TEST(OsFile, ThreadsWriteDisjointRangesOfOneFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("parts.bin");
    // All threads share this one object. Each write carries its own offset, so there is no common
    // file position to race on.
    const OsFile file(path, OsFile::Access::CreateNew);
    ASSERT_TRUE(file.isOpen());
    constexpr int kParts = 4;
    // 262144 bytes are exactly 64 blocks of 4096. A size that is no multiple of the block would
    // let a part's last write run into the next part.
    constexpr int kPartSize = 256 * 1024;
    std::vector<std::thread> writers;
    for (int part = 0; part < kParts; ++part)
        writers.emplace_back([&file, part] {
            const QByteArray block(4096, char('a' + part));
            // A failed ASSERT_TRUE returns from the lambda only: this thread ends early, the
            // others go on, and the joins below are still reached.
            for (int at = 0; at < kPartSize; at += block.size())
                ASSERT_TRUE(
                    file.writeAt(qint64(part) * kPartSize + at, block.constData(), block.size()));
        });
    // Joined before the read so that every write is done, and because destroying a joinable
    // std::thread ends the program.
    for (std::thread& t : writers)
        t.join();
    const QByteArray all = os::readRegularFile(path);
    ASSERT_EQ(all.size(), kParts * kPartSize);
    // Part 2, for example, starts at 524288 and must hold nothing but 'c'; a write at a wrong
    // offset shows as a foreign letter.
    for (int part = 0; part < kParts; ++part)
        EXPECT_EQ(all.mid(qsizetype(part) * kPartSize, kPartSize),
                  QByteArray(kPartSize, char('a' + part)));
}

TEST(FileReplace, ReplacesWholeAndKeepsTheOldFileOnFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath("配置 一.ini");
    ASSERT_TRUE(os::replaceFile(path, "first"));
    // The length is given because the data holds a zero byte: six letters, the zero and the x make
    // 8. Without it the array would end at "second".
    ASSERT_TRUE(os::replaceFile(path, QByteArray("second\0x", 8)));
    EXPECT_EQ(os::readRegularFile(path), QByteArray("second\0x", 8));
    EXPECT_FALSE(os::replaceFile(dir.filePath("no/such/folder/f.ini"), "x"));
    // Hidden files are listed too, so a temporary with a leading dot would also be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("配置 一.ini")})
        << "nothing left beside it";
}

TEST(FileReplace, RemovesOnlyTheTemporaryFilesOfKilledWritesOfTheSameFile) {
    QTemporaryDir dir;
    // Both end in ".part-" and exactly six letters or digits after the target's name. The names to
    // be kept each miss one point: no ending, seven letters, an underscore, another file's name.
    const QStringList leftovers = {"a.ini.part-Ab12Cd", "a.ini.part-000000"};
    const QStringList others = {"a.ini.backup", "a.ini.part-", "a.ini.part-toolong",
                                "b.ini.part-Ab12Cd", "a.ini.part-Ab_2Cd"};
    // Made with replaceFile itself, which is harmless here: for none of these targets is another
    // name in the lists the target plus ".part-" and six characters.
    for (const QString& name : leftovers + others)
        ASSERT_TRUE(os::replaceFile(dir.filePath(name), "x"));
    ASSERT_TRUE(os::replaceFile(dir.filePath("a.ini"), "new"));
    QStringList expected = others;
    expected << "a.ini";
    // Both lists are sorted the same way, since QDir's default order ignores case and
    // QStringList's does not.
    expected.sort();
    QStringList found = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    found.sort();
    EXPECT_EQ(found, expected);
}

// Writers of one file take turns: every read sees one whole version.
TEST(FileReplace, ConcurrentWritersLeaveOneWholeVersion) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.ini");
    // The versions differ in letter and in length, so a mixture or a cut version equals neither.
    const QByteArray versions[] = {QByteArray(64 * 1024, 'x'), QByteArray(96 * 1024, 'y')};
    ASSERT_TRUE(os::replaceFile(path, versions[0]));
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < 3; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 20; ++i)
                if (!os::replaceFile(path, versions[(w + i) % 2]))
                    ++failures;
        });
    for (int i = 0; i < 40; ++i) {
        // Read while the writers run. A failed read gives an empty array, which matches neither
        // version, so a moment without the file would fail as well.
        const QByteArray seen = os::readRegularFile(path);
        EXPECT_TRUE(seen == versions[0] || seen == versions[1]) << "a torn read";
    }
    for (std::thread& t : writers)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("shared.ini")});
}

TEST(FileReplace, RenameReplacesAnExistingTarget) {
    QTemporaryDir dir;
    const QString from = dir.filePath("新.exe"), to = dir.filePath("旧.exe");
    ASSERT_TRUE(os::replaceFile(from, "new"));
    ASSERT_TRUE(os::replaceFile(to, "old"));
    EXPECT_TRUE(os::renameReplacing(from, to));
    EXPECT_EQ(os::readRegularFile(to), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_FALSE(os::renameReplacing(from, to)) << "nothing to rename";
}

TEST(FileReplace, WriteLeavingNoTemporaryReplacesAndCreates) {
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.jpg");
    ASSERT_TRUE(os::replaceFileLeavingNoTemporary(path, "one"));
    ASSERT_TRUE(os::replaceFileLeavingNoTemporary(path, "two"));
    EXPECT_EQ(os::readRegularFile(path), QByteArray("two"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("picture.jpg")});
}

// Server files are GBK whatever the system's own code page is.
TEST(CodePage, GbkBothWays) {
    struct Case {
        const char* text;
        QByteArray gbk;
    };
    const Case cases[] = {
        {"首页", QByteArray("\xCA\xD7\xD2\xB3")},
        {"关于我们", QByteArray("\xB9\xD8\xD3\xDA\xCE\xD2\xC3\xC7")},
        {"Tamberlo v4 工具箱", QByteArray("Tamberlo v4 \xB9\xA4\xBE\xDF\xCF\xE4")},
        {"", QByteArray()},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(os::decodeGbk(c.gbk), text) << c.text;
        EXPECT_EQ(os::encodeGbk(text), c.gbk) << c.text;
    }
    // A long mixed text comes back as it went.
    QString long_;
    // The numbers grow from one digit to four, which moves the two-byte characters between even
    // and odd offsets. A conversion in pieces that split a character would show here.
    for (int i = 0; i < 2000; ++i)
        long_ += QStringLiteral("第%1行，外部文件；").arg(i);
    EXPECT_EQ(os::decodeGbk(os::encodeGbk(long_)), long_);
}

TEST(ProcessInfo, ExecutablePathIsThisProgram) {
    // Canonical paths, because the two sources may spell the same file differently, through a link
    // for example.
    EXPECT_EQ(QFileInfo(os::executablePath()).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

TEST(SharedLibrary, LoadsLibcurlByItsSystemNameAndFindsItsFunctions) {
    EXPECT_EQ(os::loadLibrary("tamberlo-no-such-library-4"), nullptr);
    void* curl = os::loadLibrary(os::curlLibraryName());
    ASSERT_NE(curl, nullptr) << os::curlLibraryName();
    EXPECT_NE(os::librarySymbol(curl, "curl_easy_init"), nullptr);
    EXPECT_EQ(os::librarySymbol(curl, "curl_no_such_function"), nullptr);
    os::unloadLibrary(curl);
}

TEST(SharedLibrary, OneInTheCurrentFolderIsNotLoadedByItsName) {
    const QFileInfo planted(QStringLiteral(PLANTED_LIBRARY));
    ASSERT_TRUE(planted.exists()) << PLANTED_LIBRARY;
    // The current folder belongs to the whole process, so it is put back before anything is
    // checked, and later tests find it unchanged.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(planted.absolutePath()));
    void* byName = os::loadLibrary(QFile::encodeName(planted.fileName()).constData());
    QDir::setCurrent(saved);
    EXPECT_EQ(byName, nullptr) << "loaded from the current folder";
    if (byName)
        os::unloadLibrary(byName);
    // It is a library that loads: by its full path.
    void* byPath = os::loadLibrary(
        QFile::encodeName(QDir::toNativeSeparators(planted.absoluteFilePath())).constData());
    // Shows that the null result above came from how the name is looked up and not from a file
    // that cannot be loaded.
    EXPECT_NE(byPath, nullptr);
    if (byPath)
        os::unloadLibrary(byPath);
}

} // namespace
