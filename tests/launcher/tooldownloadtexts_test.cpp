// What the tool download window's labels say for given task numbers.
#include "launcher/catalogue/tooldownloadtexts.h"
#include "updater/printqt.h"

#include <gtest/gtest.h>
#include <vector>

namespace tamberlo::launcher {
namespace {

// The first three numbers are the input, in bytes; position and the four texts are what one tick
// must produce from them.
struct TickCase {
    const char* what;
    qint64 total;
    qint64 done;
    qint64 speed; // bytes in the last second
    int position;
    const char* size;
    const char* doneSize;
    const char* speedText;
    const char* time;
};

TEST(ToolDownloadTexts, TickAtEdgeValues) {
    // Sizes are divided by 1024000 and speeds by 1024, both rounded to two decimals. For 4000000
    // of 10240000 at 102400 bytes per second: 3.90625 shows as 3.91MB, 39.06 % as 39, and the
    // 6240000 bytes left ÷ (100 × 1000) give 62.4 s, shown as 1 minute 2 seconds. Seconds are cut,
    // not rounded (59.999 gives 59), and hours run past 24. A speed that rounds to 0 gives dashes
    // for the time, and a total of 0 gives position 0.
    const std::vector<TickCase> cases = {
        {"nothing known yet", 0, 0, 0, 0, "下载文件的大小：0MB", "已完成文件大小：0MB",
         "下载文件速度：0 kb/s", "剩余时间：--时--分--秒"},
        {"1.5 MB total", 1536000, 0, 0, 0, "下载文件的大小：1.5MB", "已完成文件大小：0MB",
         "下载文件速度：0 kb/s", "剩余时间：--时--分--秒"},
        {"1 MB is 1024000 bytes", 1024000, 1024000, 0, 100, "下载文件的大小：1MB",
         "已完成文件大小：1MB", "下载文件速度：0 kb/s", "剩余时间：--时--分--秒"},
        {"1536 bytes per second", 1536000, 512000, 1536, 33, "下载文件的大小：1.5MB",
         "已完成文件大小：0.5MB", "下载文件速度：1.5 kb/s", "剩余时间：00时11分22秒"},
        {"5 bytes per second round to 0", 1536000, 1000, 5, 0, "下载文件的大小：1.5MB",
         "已完成文件大小：0MB", "下载文件速度：0 kb/s", "剩余时间：--时--分--秒"},
        {"4000000 of 10240000 at 100 KB/s", 10240000, 4000000, 102400, 39, "下载文件的大小：10MB",
         "已完成文件大小：3.91MB", "下载文件速度：100 kb/s", "剩余时间：00时01分02秒"},
        // At 1 KB/s the remaining time is (total - done) ÷ 1000 seconds.
        {"9 s", 9000, 0, 1024, 0, "下载文件的大小：0.01MB", "已完成文件大小：0MB",
         "下载文件速度：1 kb/s", "剩余时间：00时00分09秒"},
        {"10 s", 10000, 0, 1024, 0, "下载文件的大小：0.01MB", "已完成文件大小：0MB",
         "下载文件速度：1 kb/s", "剩余时间：00时00分10秒"},
        {"59 s", 59999, 0, 1024, 0, "下载文件的大小：0.06MB", "已完成文件大小：0MB",
         "下载文件速度：1 kb/s", "剩余时间：00时00分59秒"},
        {"60 s", 60000, 0, 1024, 0, "下载文件的大小：0.06MB", "已完成文件大小：0MB",
         "下载文件速度：1 kb/s", "剩余时间：00时01分00秒"},
        {"90000 s keeps 25 hours", 90000000, 0, 1024, 0, "下载文件的大小：87.89MB",
         "已完成文件大小：0MB", "下载文件速度：1 kb/s", "剩余时间：25时00分00秒"},
        {"219600 s keeps 61 hours", 219600000, 0, 1024, 0, "下载文件的大小：214.45MB",
         "已完成文件大小：0MB", "下载文件速度：1 kb/s", "剩余时间：61时00分00秒"},
        // Data before event 3: no negative time, no position.
        {"more done than announced", 0, 50000, 2048, 0, "下载文件的大小：0MB",
         "已完成文件大小：0.05MB", "下载文件速度：2 kb/s", "剩余时间：--时--分--秒"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DownloadTickTexts t = downloadTickTexts(c.total, c.done, c.speed);
        EXPECT_EQ(t.position, c.position);
        EXPECT_EQ(t.sizeLine, QString::fromUtf8(c.size));
        EXPECT_EQ(t.doneLine, QString::fromUtf8(c.doneSize));
        EXPECT_EQ(t.speedLine, QString::fromUtf8(c.speedText));
        EXPECT_EQ(t.timeLine, QString::fromUtf8(c.time));
    }
}

TEST(ToolDownloadTexts, PercentLabelShowsTheBarPosition) {
    EXPECT_EQ(percentText(0), QStringLiteral("已完成：0%"));
    EXPECT_EQ(percentText(39), QStringLiteral("已完成：39%"));
    EXPECT_EQ(percentText(100), QStringLiteral("已完成：100%"));
    // The label's first text is a constant with its own wording, so it is not interchangeable with
    // percentText(0).
    EXPECT_EQ(tooldownloadtext::kInitialPercent, QStringLiteral("已成为：0%"));
}

TEST(ToolDownloadTexts, FileNameIsWhatFollowsTheLastSlash) {
    // Only the last "/" matters: a query stays in the name, and an address ending in "/" has an
    // empty name.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"http://127.0.0.1:8640/tools/c01.exe", "c01.exe"},
        {"http://example.org/a/b/tool.exe?x=1", "tool.exe?x=1"},
        {"c07.exe", "c07.exe"}, // no "/": the whole address
        {"http://example.org/dir/", ""},
        {"", ""},
    };
    for (const auto& [source, name] : cases)
        EXPECT_EQ(downloadFileName(QString::fromUtf8(source)), QString::fromUtf8(name)) << source;
}

TEST(ToolDownloadTexts, CaptionsInLabelOrder) {
    // Whole lists are compared, so order and number both count. The last four captions are also
    // the beginnings of the size, done, speed and time lines that downloadTickTexts() returns; a
    // caption changed in one place must change in the other.
    EXPECT_EQ(toolDownloadCaptions(),
              (QStringList{QStringLiteral("正在下载文件名："), QStringLiteral("下载文件的大小："),
                           QStringLiteral("已完成文件大小："), QStringLiteral("下载文件速度："),
                           QStringLiteral("剩余时间：")}));
}

} // namespace
} // namespace tamberlo::launcher
