// What a close request to the main window comes to: the exit choice of
// configure.ini, the exit confirmation with its "下次不再询问" box answered
// every way a user can, and what configure.ini holds afterwards.

#include "common/files.h"
#include "common/gbk.h"
#include "common/inifile.h"
#include "launcher/mainwindow/closerequest.h"
#include "platform/os/processinfo.h"
#include "skin/skinbutton.h"
#include "skin/skincheckbox.h"
#include "skin/skinmessagebox.h"
#include "skin/skinwindow.h"
#include "support/fakedialogs.h"
#include "support/temprundir.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::TempRunDir;

// Drives decideCloseRequest with a real SkinMessageBox and compares the outcome with what
// configure.ini then holds. A test first writes or removes the stored choice, then sets
// dialogs.insideBox, which acts on the box while the request is being decided; FakeDialogs also
// records the options of each box shown. Stored "1" or no file leads to the question, while the
// other values tested decide silently. Only confirming with the check box ticked changes the
// stored choice, to "3".
enum class Answer { Confirm, Cancel, Escape, Enter, CloseBox };
// TickedThenUnticked ends in the same state as None but by two clicks, so it catches code that
// remembers a click instead of reading the box when the answer comes.
enum class Tick { None, Ticked, TickedThenUnticked };

const char* answerName(Answer a) {
    // Indexed by the enum's value, so the order here must follow Answer; a new answer needs its
    // name at the same position.
    const char* names[] = {"confirm", "cancel", "Escape", "Enter", "close box"};
    return names[int(a)];
}

// Finds the check box by its object name, and gives null when the message box has no such child.
SkinCheckBox* askAgainBox(SkinMessageBox* box) {
    return box->findChild<SkinCheckBox*>(QStringLiteral("askAgainBox"));
}

// Answers the real box as a user would: the check box by mouse, then the
// answer by mouse, key or the window's close.
void answer(SkinMessageBox* box, Tick tick, Answer a) {
    SkinCheckBox* check = askAgainBox(box);
    // ASSERT_NE returns from the function it stands in, which is why this helper must return void.
    ASSERT_NE(check, nullptr);
    if (tick != Tick::None)
        QTest::mouseClick(check, Qt::LeftButton);
    if (tick == Tick::TickedThenUnticked)
        QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(check->isChecked(), tick == Tick::Ticked);
    switch (a) {
    case Answer::Confirm:
        // The buttons of the CancelOk set are ordered cancel first, so index 1 confirms and index
        // 0 cancels.
        QTest::mouseClick(box->buttons()[1], Qt::LeftButton);
        break;
    case Answer::Cancel:
        QTest::mouseClick(box->buttons()[0], Qt::LeftButton);
        break;
    case Answer::Escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Answer::Enter:
        // Enter presses the default button, which is cancel, so this key must not end the program.
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case Answer::CloseBox:
        box->close();
        break;
    }
}

// gtest builds a new fixture for each TEST_F but not for each case of a loop, so the loops below
// reset the file and the recorded boxes themselves.
class CloseRequestTest : public ::testing::Test {
protected:
    QString ini() const { return run.file(QStringLiteral("configure.ini")); }
    // Puts the value in unaltered, so blanks around it and an empty value reach the reader as they
    // stand.
    void writeChoice(const QString& value) {
        run.writeBytes(QStringLiteral("configure.ini"),
                       toGbk(QStringLiteral("[工具箱设置]\r\n退出工具箱的同时=") + value +
                             QStringLiteral("\r\n")));
    }
    std::optional<QString> storedChoice() const {
        if (!QFile::exists(ini()))
            return std::nullopt;
        const QString none = QStringLiteral("<none>");
        const QString v = readIniValue(ini(), QStringLiteral("工具箱设置"),
                                       QStringLiteral("退出工具箱的同时"), none);
        return v == none ? std::nullopt : std::optional<QString>(v);
    }

    // Declared first and therefore destroyed last: the run directory outlives the window and the
    // fake dialogs.
    TempRunDir run;
    FakeDialogs dialogs;
    SkinWindow mainWindow;
};

TEST_F(CloseRequestTest, ConfirmationAnsweredEveryWay) {
    struct Case {
        std::optional<QString> choice; // nullopt: no configure.ini
        Answer answer;
        Tick tick;
        CloseOutcome outcome;
        std::optional<QString> stored;
    };
    const std::optional<QString> none;
    const QString one = QStringLiteral("1");
    const QString three = QStringLiteral("3");
    std::vector<Case> cases;
    // Two starting choices, three ticks and five answers make 30 cases. Where the choice is
    // missing, an answer that stores nothing must also leave no configure.ini behind.
    for (const auto& choice : {none, std::optional<QString>(one)}) {
        for (Tick tick : {Tick::None, Tick::Ticked, Tick::TickedThenUnticked}) {
            // Only "确认" with the box ticked at that moment stores "3".
            cases.push_back({choice, Answer::Confirm, tick, CloseOutcome::End,
                             tick == Tick::Ticked ? std::optional<QString>(three) : choice});
            // These four answers leave the stored choice as it was, even with the box ticked.
            for (Answer a : {Answer::Cancel, Answer::Escape, Answer::Enter, Answer::CloseBox})
                cases.push_back({choice, a, tick, CloseOutcome::Stay, choice});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("choice %1, %2, tick %3")
                         .arg(c.choice.value_or(QStringLiteral("missing")),
                              QString::fromLatin1(answerName(c.answer)))
                         .arg(int(c.tick))
                         .toStdString());
        // A case before may have stored "3", which would skip the question, so each case starts
        // from its own file or from none.
        QFile::remove(ini());
        if (c.choice)
            writeChoice(*c.choice);
        dialogs.skin.clear();
        // Must be set before the request, since the box is answered from within
        // decideCloseRequest, which then returns the outcome.
        dialogs.insideBox = [&](SkinMessageBox* box) { answer(box, c.tick, c.answer); };

        EXPECT_EQ(decideCloseRequest(&mainWindow), c.outcome);
        ASSERT_EQ(dialogs.skin.size(), 1u);
        EXPECT_EQ(storedChoice(), c.stored);
    }
}

TEST_F(CloseRequestTest, OtherChoicesDecideWithoutAsking) {
    struct Case {
        QString choice;
        CloseOutcome outcome;
    };
    // An empty value is not treated like a missing file: it ends the program without a question,
    // as does the "5".
    const Case cases[] = {
        {QStringLiteral("2"), CloseOutcome::End},      {QStringLiteral("3"), CloseOutcome::Toggle},
        {QStringLiteral("5"), CloseOutcome::End},      {QStringLiteral(""), CloseOutcome::End},
        {QStringLiteral(" 3 "), CloseOutcome::Toggle}, // blanks around a value do not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        writeChoice(c.choice);
        dialogs.skin.clear();
        EXPECT_EQ(decideCloseRequest(&mainWindow), c.outcome);
        EXPECT_TRUE(dialogs.skin.empty());
        // Deciding silently must not rewrite the choice. The comparison is with the trimmed value
        // because reading " 3 " gives "3".
        EXPECT_EQ(storedChoice(), std::optional(c.choice.trimmed()));
    }
}

TEST_F(CloseRequestTest, ConfirmationLooksAsTheWindowDoesWithTheBoxOnTheButtonsLine) {
    // The value "1" makes sure the question appears; otherwise the checks inside the box would not
    // run.
    writeChoice(QStringLiteral("1"));
    // Set before the request so that the box can take over this colour, which is compared inside
    // it.
    mainWindow.setSkin({}, 0xFE336699);
    dialogs.insideBox = [&](SkinMessageBox* box) {
        SkinCheckBox* check = askAgainBox(box);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->text(), QStringLiteral("下次不再询问"));
        EXPECT_FALSE(check->isChecked());
        EXPECT_TRUE(check->isVisible());
        // Placed from the bottom edge: in a box 200 high the check box spans 165 to 189, leaving
        // 11 pixels beneath it.
        EXPECT_EQ(check->geometry(), QRect(8, box->height() - 35, 100, 24));
        // Beside the buttons, not under them.
        for (SkinButton* b : box->buttons())
            EXPECT_FALSE(check->geometry().intersects(b->geometry()));
        EXPECT_EQ(box->buttons()[0]->caption(), QStringLiteral("取消"));
        EXPECT_EQ(box->buttons()[1]->caption(), QStringLiteral("确认"));
        // With cancel as the default, a stray Enter keeps the program open.
        EXPECT_EQ(box->defaultButton(), box->buttons()[0]);
        EXPECT_EQ(box->backgroundColour(), 0xFE336699u);
        box->close();
    };
    EXPECT_EQ(decideCloseRequest(&mainWindow), CloseOutcome::Stay);
    ASSERT_EQ(dialogs.skin.size(), 1u);
    // The recorded options can still be read here, after the box itself has closed.
    const SkinMessageOptions& o = dialogs.skin[0];
    EXPECT_EQ(o.text, QStringLiteral("您确定要退出工具箱吗？"));
    EXPECT_EQ(o.title, QStringLiteral("Tamberlo"));
    EXPECT_EQ(o.icon, messageicon::Question);
    EXPECT_EQ(o.buttonSet, buttonset::CancelOk);
    EXPECT_EQ(o.owner, &mainWindow);
    EXPECT_FALSE(o.ownLook);
    EXPECT_FALSE(o.centreOnOwner);
    EXPECT_TRUE(o.beep);
}

TEST_F(CloseRequestTest, AStoreThatFailsStillEnds) {
    // Stays installed for both requests below, so each one tries to store "3".
    auto confirmTicked = [&](SkinMessageBox* box) {
        QTest::mouseClick(askAgainBox(box), Qt::LeftButton);
        QTest::mouseClick(box->buttons()[1], Qt::LeftButton);
    };
    dialogs.insideBox = confirmTicked;

    // A directory in the file's place: reads give the default, writes fail.
    ASSERT_TRUE(QDir(run.path()).mkdir(QStringLiteral("configure.ini")));
    EXPECT_EQ(decideCloseRequest(&mainWindow), CloseOutcome::End);
    // The failed write must not have replaced the directory with a file.
    EXPECT_TRUE(QFileInfo(ini()).isDir());
    // rmdir removes only an empty directory, so this also shows that nothing was left in it. The
    // name must be free before writeChoice can create the file.
    ASSERT_TRUE(QDir(run.path()).rmdir(QStringLiteral("configure.ini")));

    // A read-only file: the program still ends. (Root writes it anyway.)
    writeChoice(QStringLiteral("1"));
    QFile::setPermissions(ini(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(decideCloseRequest(&mainWindow), CloseOutcome::End);
    // Permission bits do not stop the superuser, for whom the store may succeed, so the unchanged
    // "1" is expected only from other users.
    if (!os::runsAsSuperuser()) {
        EXPECT_EQ(storedChoice(), QStringLiteral("1"));
    }
}

} // namespace
} // namespace tamberlo::launcher
