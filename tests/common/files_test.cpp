#include "common/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

using namespace tamberlo;

namespace {

// The other process of the tests below is this program again, running only
// the writer case with the target's name in the environment.
const char* const kWriterTarget = "TAMBERLO_FILES_WRITER_TARGET";
const char* const kWriterRounds = "TAMBERLO_FILES_WRITER_ROUNDS";

TEST(FilesWriter, WritesTheTargetAgainAndAgain) {
    const QString target = qEnvironmentVariable(kWriterTarget);
    if (target.isEmpty())
        GTEST_SKIP() << "the other process of the tests below";
    const int rounds = qEnvironmentVariableIntValue(kWriterRounds); // 0: until killed
    const QByteArray versions[] = {QByteArray(2 << 20, 'x'), QByteArray(2 << 20, 'y')};
    // Tells the test that the writes begin (a program may take long to start).
    std::fputs("writing\n", stdout);
    std::fflush(stdout);
    int failed = 0;
    for (int i = 0; rounds == 0 || i < rounds; ++i)
        failed +=
            writeWholeFile(target, rounds ? QByteArray(64 * 1024, 'p') : versions[i % 2]) ? 0 : 1;
    EXPECT_EQ(failed, 0);
}

void startWriter(QProcess& writer, const QString& target, int rounds) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kWriterTarget), target);
    env.insert(QString::fromLatin1(kWriterRounds), QString::number(rounds));
    writer.setProcessEnvironment(env);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=FilesWriter.*")});
}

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
    for (int round = 0; round < 100 && leftovers().isEmpty(); ++round) {
        QProcess writer;
        startWriter(writer, target, 0);
        ASSERT_TRUE(writer.waitForStarted(10000));
        // Past the program's start-up, then a random moment of its writes.
        QByteArray said;
        (void)QTest::qWaitFor(
            [&] {
                said += writer.readAllStandardOutput();
                return said.contains("writing");
            },
            10000);
        QThread::usleep(std::uniform_int_distribution<int>(2000, 30000)(random));
        writer.kill();
        writer.waitForFinished(10000);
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
    QProcess other;
    startWriter(other, target, 40);
    ASSERT_TRUE(other.waitForStarted(10000));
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
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_TRUE(other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0)
        << "the other process failed a write: " << other.readAllStandardOutput().toStdString();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"c.ini"});
    EXPECT_EQ(readWholeFile(target).size(), 64 * 1024);
}

} // namespace
