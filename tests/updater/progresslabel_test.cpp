// The progress label's text fitted into its 73x26 box in the updater window.
#include "printqt.h"
#include "updater/progresslabel.h"
#include "updater/updaterwindow.h"
#include "updater/updatesession.h"

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

using namespace tamberlo;
using namespace tamberlo::updater;

namespace {

constexpr qint64 MB = 1048576;

class ProgressLabelFit : public ::testing::Test {
protected:
    void SetUp() override {
        label = window.findChild<QLabel*>(QStringLiteral("标签1"));
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->size(), QSize(73, 26));
    }
    // What one tick shows, in the font fitted to the label.
    void show(qint64 done, qint64 total) {
        const QString text = progressLabelText(progressPosition(done, total), done, total);
        label->setText(text);
        label->setFont(progressLabelFont(window.font(), label->contentsRect().size(), text, total));
    }
    static int inkWidth(const QLabel* l) {
        const QFontMetrics m(l->font());
        return std::max(m.horizontalAdvance(l->text()), m.boundingRect(l->text()).width());
    }

    UpdateSession session;
    UpdaterWindow window{session};
    QLabel* label = nullptr;
};

// Every text of a build up to 999 MB shows whole, in one font for the whole
// download.
TEST_F(ProgressLabelFit, TheWholeTextShowsForBuildsUpTo999MB) {
    const qint64 totals[] = {3 * MB,   25 * MB,  99 * MB,          100 * MB,
                             512 * MB, 999 * MB, 999 * MB + MB / 3};
    for (qint64 total : totals) {
        SCOPED_TRACE(total);
        QFont firstFont;
        for (qint64 done : {qint64(0), total / 2, total - 1, total}) {
            show(done, total);
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_LE(inkWidth(label), label->contentsRect().width());
            EXPECT_LE(QFontMetrics(label->font()).height(), label->contentsRect().height());
            if (done == 0)
                firstFont = label->font();
            EXPECT_EQ(label->font(), firstFont);
        }
    }
}

TEST_F(ProgressLabelFit, TheIssueExampleShowsAllOfItsTotal) {
    show(12 * MB + MB / 2, 25 * MB);
    EXPECT_EQ(label->text(), QStringLiteral("50%  13M/25M"));
    EXPECT_LE(inkWidth(label), 73);
}

// The letters keep the window's face and weight, and are made no smaller
// than fitting needs: the widest text still fills most of the box.
TEST_F(ProgressLabelFit, TheFontIsTheWindowsMadeNoSmallerThanNeeded) {
    const QFont windowFont = window.font();
    for (qint64 total : {qint64(0), 3 * MB, 25 * MB, 999 * MB}) {
        SCOPED_TRACE(total);
        show(total / 2, total);
        EXPECT_EQ(QFontInfo(label->font()).family(), QFontInfo(windowFont).family());
        EXPECT_EQ(label->font().bold(), windowFont.bold());
        EXPECT_LE(label->font().pixelSize(), windowFont.pixelSize());
        const QString widest = progressLabelText(100, total, total);
        EXPECT_GE(QFontMetrics(label->font()).horizontalAdvance(widest), 73 * 3 / 4);
    }
}

} // namespace
