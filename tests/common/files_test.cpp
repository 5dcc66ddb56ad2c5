#include "common/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Writes killed at random moments leave their temporary files; the next
// write of the same file removes them, and only them.
TEST(Files, NextWriteRemovesWhatKilledWritesOfTheSameFileLeft) {
    QTemporaryDir dir;
    const QString target = dir.filePath("a.ini");
    const QByteArray versions[] = {QByteArray(2 << 20, 'x'), QByteArray(2 << 20, 'y')};
    // Names that only look alike, and a temporary file of another file.
    const char* others[] = {"a.ini.backup", "a.ini.part-", "a.ini.part-toolong",
                            "b.ini.part-Ab12Cd", "a.ini.part-Ab_2Cd"};
    for (const char* name : others)
        ASSERT_TRUE(writeWholeFile(dir.filePath(name), "keep"));

    auto leftovers = [&] {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeOne("a.ini");
        for (const char* name : others)
            names.removeOne(name);
        return names;
    };
    std::mt19937 random(20240501);
    for (int round = 0; round < 200 && leftovers().isEmpty(); ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                writeWholeFile(target, versions[i % 2]);
        }
        usleep(useconds_t(std::uniform_int_distribution<int>(2000, 30000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
    }
    ASSERT_FALSE(leftovers().isEmpty()) << "no write was killed between creating and renaming";
    const QByteArray current = readWholeFile(target);
    EXPECT_TRUE(current.isEmpty() || current == versions[0] || current == versions[1])
        << "torn file";

    ASSERT_TRUE(writeWholeFile(target, "final"));
    EXPECT_EQ(leftovers().join(QLatin1Char(' ')).toStdString(), "");
    for (const char* name : others)
        EXPECT_EQ(readWholeFile(dir.filePath(name)), QByteArray("keep")) << name;
    EXPECT_EQ(readWholeFile(target), QByteArray("final"));
}

// Removing leftovers must never take the temporary file of a write that is
// still running, in this process or another.
TEST(Files, WritesOfOneFileAtTheSameTimeAllSucceed) {
    QTemporaryDir dir;
    const QString target = dir.filePath("c.ini");
    // The other process starts first: a child forked while a thread of ours
    // holds the directory lock would inherit it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failed = 0;
        for (int i = 0; i < 40; ++i)
            failed += writeWholeFile(target, QByteArray(64 * 1024, 'p')) ? 0 : 1;
        _exit(failed == 0 ? 0 : 1);
    }
    std::vector<std::thread> writers;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            const QByteArray content(64 * 1024, char('a' + t));
            for (int i = 0; i < 40; ++i)
                failures[size_t(t)] += writeWholeFile(target, content) ? 0 : 1;
        });
    for (auto& w : writers)
        w.join();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the other process failed a write";
    EXPECT_EQ(failures, std::vector<int>(4, 0));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"c.ini"});
    EXPECT_EQ(readWholeFile(target).size(), 64 * 1024);
}

} // namespace
