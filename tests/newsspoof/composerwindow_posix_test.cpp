// What only a POSIX system offers the composer: named pipes called like
// pictures, and links to pictures.

#include "composerfixture.h"

#include <QDir>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// Frees a reader stuck in open() on a named pipe: after a generous wait it
// opens the pipe's writing end, which succeeds only while someone has the
// pipe open for reading. Tells whether it had to.
class PipeWatchdog {
public:
    explicit PipeWatchdog(const QString& pipe)
        : path_(QFile::encodeName(pipe)), thread_([this] { watch(); }) {}
    ~PipeWatchdog() { stop(); }
    // Whether a reader was still in the pipe when the wait ran out.
    bool stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return freed_;
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; }))
            return;
        const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            freed_ = true;
            ::close(fd);
        }
    }

    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool freed_ = false;
    std::thread thread_;
};

// Only regular files are read: a named pipe called like a picture, picked or
// dropped, neither freezes the window nor becomes picture data; a folder
// neither. A link to a picture is read as the picture.
TEST_F(Composer, OnlyRegularFilesAreRead) {
    const QString pipe = dir.filePath(QStringLiteral("x.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.jpg"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));
    const QByteArray picture = pictureBytes(Qt::red);
    const QString link = dir.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(writeFile(QStringLiteral("real.bmp"), picture), link));

    struct Case {
        const char* how; // "dialog" or a drop target
        QString path;
        QByteArray data;
    };
    const Case cases[] = {
        {"dialog", pipe, {}},       {"coverLabel", pipe, {}}, {"pictureBox", pipe, {}},
        {"coverLabel", folder, {}}, {"dialog", folder, {}},   {"pictureBox", link, picture},
        {"pictureBox", pipe, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.path.toStdString());
        window.setWindowTitle(QStringLiteral("Vellatrix"));
        PipeWatchdog watchdog(pipe);
        if (QByteArray(c.how) == "dialog") {
            answers.openAnswers = {c.path};
            press("pictureBox");
        } else {
            drop(c.how, {c.path});
        }
        EXPECT_FALSE(watchdog.stop()) << "the window waited in open() for a writer";
        EXPECT_EQ(window.pictureData(), c.data);
        EXPECT_EQ(window.windowTitle(),
                  QStringLiteral("Vellatrix  文件名：(") + c.path + QStringLiteral(")"));
    }
}

} // namespace
