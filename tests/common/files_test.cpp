#include "common/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

TEST(Files, WholeFileRoundTripAndMissingFileIsEmpty) {
    QTemporaryDir dir;
    const QString p = dir.filePath("x.bin");
    EXPECT_EQ(readWholeFile(p), QByteArray());
    EXPECT_FALSE(fileExists(p));
    const QByteArray data("a\0b\r\n", 5);
    ASSERT_TRUE(writeWholeFile(p, data));
    EXPECT_EQ(readWholeFile(p), data);
    EXPECT_TRUE(fileExists(p));
    ASSERT_TRUE(writeWholeFile(p, QByteArray()));
    EXPECT_TRUE(fileExists(p));
    EXPECT_EQ(readWholeFile(p), QByteArray());
    EXPECT_FALSE(fileExists(dir.path())); // a directory is not a file
}

TEST(Files, RenameReplacesAndDeleteRemoves) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a"), b = dir.filePath("b");
    ASSERT_TRUE(writeWholeFile(a, "new"));
    ASSERT_TRUE(writeWholeFile(b, "old"));
    EXPECT_TRUE(renameFile(a, b));
    EXPECT_EQ(readWholeFile(b), QByteArray("new"));
    EXPECT_FALSE(fileExists(a));
    EXPECT_FALSE(renameFile(a, b));
    EXPECT_TRUE(deleteFile(b));
    EXPECT_FALSE(deleteFile(b));
}

TEST(Files, WriteIntoMissingDirectoryFails) {
    QTemporaryDir dir;
    EXPECT_FALSE(writeWholeFile(dir.filePath("no/such/dir/f"), "x"));
}

} // namespace
