// The about window's texts fit their places: the copyright line whole, and
// every line of the notice inside its box without scrolling.

#include "launcher/windows/aboutwindow.h"
#include "support/temprundir.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

TEST(AboutWindowTest, TextsFitTheirPlaces) {
    test::TempRunDir run;
    AboutWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    QLabel* copyright = w.copyrightLabel();
    EXPECT_LE(copyright->sizeHint().width(), copyright->width());
    EXPECT_LE(copyright->geometry().right(), w.width() - 1);
    EXPECT_EQ(copyright->geometry().right(), 167 + 124 - 1); // right edge as in the form

    QTextEdit* notice = w.notice();
    EXPECT_EQ(notice->geometry(), QRect(0, 88, 296, 60));
    EXPECT_EQ(notice->verticalScrollBar()->maximum(), 0) << "the notice scrolls";
    // The last line ends inside the box.
    QTextCursor end(notice->document());
    end.movePosition(QTextCursor::End);
    EXPECT_LE(notice->cursorRect(end).bottom(), notice->viewport()->height());
    EXPECT_TRUE(notice->toPlainText().endsWith(QStringLiteral("我们将尽快撤消。")));
}

} // namespace
} // namespace tamberlo::launcher
