#include "common/files.h"
#include "common/filesreadahead.h"

#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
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
        return std::function<void()>();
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

// The work that follows the files runs after they are out: a take does not
// wait for it, and dropping the read-ahead does.
TEST_F(FilesReadAheadTest, WorkAfterTheFilesRunsOnceTheyAreOut) {
    std::promise<void> taken;
    std::future<void> takenSeen = taken.get_future();
    std::atomic<bool> workSawTheTake{false};
    std::atomic<bool> workEnded{false};
    readFilesAhead({a}, [&](const QList<QByteArray>&) {
        return std::function<void()>([&] {
            workSawTheTake =
                takenSeen.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            workEnded = true;
        });
    });
    EXPECT_EQ(takeFileReadAhead(a), "a as read ahead");
    taken.set_value();
    dropFilesReadAhead();
    EXPECT_TRUE(workEnded);
    EXPECT_TRUE(workSawTheTake) << "the take waited for the work";
}

TEST_F(FilesReadAheadTest, DroppedOrReplacedReadAheadsHandOutNothingOld) {
    const auto rewrite = [](const QString& path, const char* text) {
        return [path, text](const QList<QByteArray>&) {
            writeWholeFile(path, text);
            return std::function<void()>();
        };
    };
    readFilesAhead({a, b}, rewrite(a, "a rewritten"));
    dropFilesReadAhead();
    EXPECT_EQ(takeFileReadAhead(a), "a rewritten");

    readFilesAhead({b}, rewrite(b, "b rewritten"));
    readFilesAhead({a});
    EXPECT_EQ(takeFileReadAhead(b), "b rewritten");
    EXPECT_EQ(takeFileReadAhead(a), "a rewritten");
}

} // namespace
