// The updater's rules that need no window: the progress label, the start-up
// decision, which addresses may be downloaded and the task settings.
#include "platform/downloadsettings.h"
#include "updater/progresslabel.h"
#include "updater/startdecision.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace tamberlo::updater {
namespace {

// One row of the table: bytes received, announced length, and the position and text expected for
// them. A total of 0 stands for a length that is not known yet.
struct LabelCase {
    qint64 done;
    qint64 total;
    int position;
    const char* label;
};

// The position truncates while the megabytes round to the nearest whole, so the two can seem to
// disagree. 524287 of 1048576 bytes is 49.99 percent and just under half a megabyte, giving 49 and
// 0M; one byte more gives 50 and 1M.
TEST(ProgressLabel, PositionAndTextAtGivenLengths) {
    const std::vector<LabelCase> cases = {
        {0, 0, 0, "0%  0M/0M"},               // length not known yet
        {4096, 0, 0, "0%  0M/0M"},            // data before the length
        {1572864, 3145728, 50, "50%  2M/3M"}, // 1.5 rounds up
        {524287, 1048576, 49, "49%  0M/1M"},  // just under a half
        {524288, 1048576, 50, "50%  1M/1M"},  // exactly a half
        {3145727, 3145728, 99, "99%  3M/3M"}, // truncated, not rounded
        {3145728, 3145728, 100, "100%  3M/3M"},
        {10485760, 104857600, 10, "10%  10M/100M"},
        {3000000000LL, 4000000000LL, 75, "75%  2861M/3815M"}, // beyond 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.done << "/" << c.total);
        // The computed position, not the expected one, goes on into the label text, so the pair is
        // checked the way it is used together.
        const int position = progressPosition(c.done, c.total);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(progressLabelText(position, c.done, c.total), QString::fromUtf8(c.label));
    }
}

// A server may send far more than it announced: the position stays 100.
TEST(ProgressLabel, PositionStaysWithinTheBarWhenMoreArrivesThanAnnounced) {
    // The largest qint64 times 100 does not even fit a qint64, so multiplying first in that type
    // cannot give the answer. A negative byte count ends at 0, the lower edge of the bar.
    const struct {
        qint64 done, total;
        int position;
    } cases[] = {
        {2, 1, 100},
        {3000000000LL, 1, 100},                       // past int's range after × 100
        {std::numeric_limits<qint64>::max(), 3, 100}, // past int's range by far
        {-5, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressPosition(c.done, c.total), c.position) << c.done << "/" << c.total;
}

// The dashes tell this text from the label for 0 of 0 bytes, "0%  0M/0M". The window tests wait
// for that change to notice the first timer tick.
TEST(ProgressLabel, InitialTextHasTwoBlanksAfterThePercentSign) {
    EXPECT_EQ(kInitialProgressLabel, QStringLiteral("0%  -M/-M"));
}

// With no argument the launcher is asked for. Otherwise the first argument has to equal the token
// exactly: a missing last letter, a trailing blank, other letter case or an empty string ends the
// updater silently. Arguments after a matching one change nothing, and a token in second place
// does not count.
TEST(StartDecision, FirstArgumentDecides) {
    const QByteArray token("tamberlo-launch-5c1e");
    struct Case {
        std::vector<const char*> args;
        UpdaterStart expected;
    };
    const std::vector<Case> cases = {
        {{"Update.exe"}, UpdaterStart::AskForLauncher},
        {{"Update.exe", "tamberlo-launch-5c1e"}, UpdaterStart::Run},
        {{"Update.exe", "tamberlo-launch-5c1e", "more"}, UpdaterStart::Run},
        {{"Update.exe", "tamberlo-launch-5c1"}, UpdaterStart::EndSilently},
        {{"Update.exe", "tamberlo-launch-5c1e "}, UpdaterStart::EndSilently},
        {{"Update.exe", "TAMBERLO-LAUNCH-5C1E"}, UpdaterStart::EndSilently},
        {{"Update.exe", ""}, UpdaterStart::EndSilently},
        {{"Update.exe", "other", "tamberlo-launch-5c1e"}, UpdaterStart::EndSilently},
    };
    for (const auto& c : cases) {
        // The first case holds the program name alone, so args[1] may be read only after the size
        // check.
        SCOPED_TRACE(testing::Message() << c.args.size() << " args, first "
                                        << (c.args.size() > 1 ? c.args[1] : "(none)"));
        // The count includes the program name, as argc does. Unlike a real argv, this array has no
        // null pointer after the last entry, so the function has to go by the count.
        EXPECT_EQ(decideUpdaterStart(int(c.args.size()), c.args.data(), token), c.expected);
    }
}

TEST(DownloadAddress, OnlyWebAndFtpAddressesAreFetched) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8640/kestrin/Norvask.exe", true},
        {"https://updates.example.org/n.exe", true},
        {"ftp://files.example.org/n.exe", true},
        {"HTTP://EXAMPLE.ORG/n.exe", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"/etc/passwd", false},
        {"scp://example.org/n.exe", false},
        {"http:///no-host", false},
        {"example.org/n.exe", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isDownloadAddress(QString::fromUtf8(c.address)), c.allowed);
    }
}

TEST(UpdateTaskSettings, SetsTheUpdaterMembersAndKeepsTheOthers) {
    // Three members get marker values before the call, so that a fill routine which reset the
    // whole structure would be noticed. The other untouched members are compared with their
    // defaults further down.
    TaskSettings s = TaskSettings::withDefaults();
    s.password = QStringLiteral("someone@example.com");
    s.option9 = 777;
    s.option16 = QStringLiteral("kept");
    bool routineCalled = false;
    fillDownloadTaskSettings(s, QStringLiteral("http://h/n.exe"), QStringLiteral("/run/n.exe.tmp"),
                             [&](int, qint64, qint64, qint64, void*) {
                                 routineCalled = true;
                                 return 0;
                             });
    EXPECT_EQ(s.transferFlags, 4096);
    EXPECT_EQ(s.address, QStringLiteral("http://h/n.exe"));
    EXPECT_EQ(s.localFile, QStringLiteral("/run/n.exe.tmp"));
    EXPECT_EQ(s.threadCount, 1);
    EXPECT_EQ(s.speedLimit, 0);
    EXPECT_EQ(s.connectTimeoutMs, 2000);
    EXPECT_EQ(s.answerTimeoutMs, 2000);
    EXPECT_EQ(s.stopWaitMs, 100);
    EXPECT_EQ(s.blockSize, 20480);
    // ASSERT ends the test here if no routine was stored, because the next statement calls it. The
    // flag it sets shows that the stored routine is the one passed in.
    ASSERT_TRUE(bool(s.eventRoutine));
    s.eventRoutine(3, 0, 10, 0, nullptr);
    EXPECT_TRUE(routineCalled);
    // Members the updater does not own stay as they were.
    EXPECT_EQ(s.userName, QStringLiteral("anonymous"));
    EXPECT_EQ(s.password, QStringLiteral("someone@example.com"));
    EXPECT_EQ(s.option9, 777);
    EXPECT_EQ(s.option13, 1024);
    EXPECT_EQ(s.option16, QStringLiteral("kept"));
    EXPECT_EQ(s.ftpTransferType, 1);
    EXPECT_EQ(s.imageTypeExtensions, QStringLiteral(".exe|.rar|.zip|.gif|.jpg|.mp3|.rm"));
}

} // namespace
} // namespace tamberlo::updater
