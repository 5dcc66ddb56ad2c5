#include "common/files.h"
#include "common/filesreadahead.h"

#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

class FilesReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeWholeFile(a, "a as read ahead"));
        ASSERT_TRUE(writeWholeFile(b, "b as read ahead"));
    }
    void TearDown() override { dropFilesReadAhead(); }

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.png"));
    const QString b = dir.filePath(QStringLiteral("b.png"));
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
};

// Each file goes out once as it was read; after that, and for a file never
// asked for, the disk's copy is read.
TEST_F(FilesReadAheadTest, HandsOutEachFileOnceThenReadsTheDisk) {
    QList<QByteArray> seen;
    Qt::HANDLE readOn = nullptr;
    readFilesAhead({b, missing, a}, [&](const QList<QByteArray>& bytes) {
        seen = bytes;
        readOn = QThread::currentThreadId();
        // Rewritten after the read: what is taken next shows which copy it is.
        writeWholeFile(a, "a rewritten");
        writeWholeFile(b, "b rewritten");
    });
    EXPECT_EQ(takeFileReadAhead(a), "a as read ahead");
    // The worker had read every file, in the order asked, before the first
    // was handed out.
    EXPECT_EQ(seen, (QList<QByteArray>{"b as read ahead", "", "a as read ahead"}));
    EXPECT_NE(readOn, QThread::currentThreadId());

    EXPECT_EQ(takeFileReadAhead(a), "a rewritten");
    EXPECT_EQ(takeFileReadAhead(missing), QByteArray());
    const QString other = dir.filePath(QStringLiteral("other.png"));
    ASSERT_TRUE(writeWholeFile(other, "never read ahead"));
    EXPECT_EQ(takeFileReadAhead(other), "never read ahead");
    EXPECT_EQ(takeFileReadAhead(b), "b as read ahead");
}

TEST_F(FilesReadAheadTest, DroppedOrReplacedReadAheadsHandOutNothingOld) {
    readFilesAhead({a, b}, [&](const QList<QByteArray>&) { writeWholeFile(a, "a rewritten"); });
    dropFilesReadAhead();
    EXPECT_EQ(takeFileReadAhead(a), "a rewritten");

    readFilesAhead({b}, [&](const QList<QByteArray>&) { writeWholeFile(b, "b rewritten"); });
    readFilesAhead({a});
    EXPECT_EQ(takeFileReadAhead(b), "b rewritten");
    EXPECT_EQ(takeFileReadAhead(a), "a rewritten");
}

} // namespace
