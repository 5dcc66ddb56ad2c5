// "工具箱设置": what it shows from configure.ini and the marker, what "确定"
// writes (configure.ini, the autostart entry, the marker), and that "取消",
// the close box and "恢复默认设置" alone write nothing.

#include "common/files.h"
#include "common/gbk.h"
#include "common/inifile.h"
#include "launcher/windows/settingswindow.h"
#include "platform/autostart.h"
#include "support/fakedialogs.h"
#include "support/temprundir.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::TempRunDir;

// Exercises the settings window on real files in a temporary run directory, with the autostart
// entry kept under a temporary configuration directory. The window takes its state from the files
// when it is built, so a test first puts the ini file, marker and entry in place, then builds the
// window and clicks its controls. Afterwards it reads the files back to see what was written or
// left alone. Cases in a table share one fixture, so the loops reset whatever an earlier case
// could have left behind.
const QString kProgram = QStringLiteral("/opt/run dir/Norvask.exe");

class SettingsWindowTest : public ::testing::Test {
protected:
    // Has to come before anything reads or writes the autostart entry, or the test would work on
    // the configuration of the user running it.
    void SetUp() override {
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", oldConfig); }

    void writeIni(const QString& text) {
        // The file is stored in GBK, so the text is converted before it is written.
        run.writeBytes(QStringLiteral("configure.ini"), toGbk(text));
    }
    // Raw bytes, so that even a rewrite with the same values but another layout counts as a
    // change.
    QByteArray iniBytes() const { return readWholeFile(run.file(QStringLiteral("configure.ini"))); }
    QString value(const QString& section, const QString& key) const {
        return readIniValue(run.file(QStringLiteral("configure.ini")), section, key,
                            QStringLiteral("<none>"));
    }
    // Only the presence of this file counts in these tests; they create it empty.
    QString marker() const { return run.file(QStringLiteral("取消更新.txt")); }
    bool entryExists() const { return !autostartCommand().isEmpty(); }
    // Which of the three radio buttons are ticked, as "100", "000"...
    static QString radios(const SettingsWindow& w) {
        QString s;
        // The window numbers its exit choices from 1, matching the values stored in the ini file.
        for (int i = 1; i <= 3; ++i)
            s += w.exitChoiceButton(i)->isChecked() ? u'1' : u'0';
        return s;
    }

    TempRunDir run;
    FakeDialogs dialogs;
    QTemporaryDir config;
    QByteArray oldConfig;
};

TEST_F(SettingsWindowTest, OpensWithWhatTheFileAndTheMarkerSay) {
    struct Case {
        const char* name;
        // No value means that the file does not exist, which is a different case from a file with
        // an empty setting.
        std::optional<QString> ini;
        bool marker;
        QString radios;
        bool autostart;
        bool update;
    };
    // A missing choice counts as 1 and gives "100", but a stored 5 or an empty value ticks no
    // button and gives "000". Autostart is ticked by "真" alone: "是" leaves it off. The update box
    // follows the marker, not the ini file.
    const Case cases[] = {
        {"no file", std::nullopt, false, "100", false, false},
        {"ask", "[工具箱设置]\r\n退出工具箱的同时=1\r\n", false, "100", false, false},
        {"exit", "[工具箱设置]\r\n退出工具箱的同时=2\r\n自动启动=真\r\n", false, "010", true,
         false},
        {"hide", "[工具箱设置]\r\n退出工具箱的同时=3\r\n自动启动=假\r\n", true, "001", false, true},
        {"unknown choice", "[工具箱设置]\r\n退出工具箱的同时=5\r\n自动启动=是\r\n", false, "000",
         false, false},
        {"empty choice", "[工具箱设置]\r\n退出工具箱的同时=\r\n", false, "000", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the "no file" state would depend on which case ran before.
        QFile::remove(run.file(QStringLiteral("configure.ini")));
        QFile::remove(marker());
        if (c.ini)
            writeIni(*c.ini);
        if (c.marker)
            run.writeBytes(QStringLiteral("取消更新.txt"), {});
        SettingsWindow w(nullptr, kProgram);
        EXPECT_EQ(radios(w), c.radios);
        EXPECT_EQ(w.autostartBox()->isChecked(), c.autostart);
        EXPECT_EQ(w.updateBox()->isChecked(), c.update);
    }
}

TEST_F(SettingsWindowTest, LayoutAndTexts) {
    SettingsWindow w(nullptr, kProgram);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("工具箱设置"));
    EXPECT_EQ(w.size(), QSize(439, 259));
    EXPECT_EQ(w.groupBox()->geometry(), QRect(5, -1, 424, 194));
    EXPECT_EQ(w.autostartBox()->text(), QStringLiteral("在启动系统时自动启动工具箱"));
    // Geometry is relative to the parent, here the group box at (5, -1), so the box stands at (15,
    // 28) in the window. The parent check below is what gives these numbers their meaning.
    EXPECT_EQ(w.autostartBox()->geometry(), QRect(10, 29, 190, 25));
    EXPECT_EQ(w.autostartBox()->parentWidget(), w.groupBox());
    EXPECT_EQ(w.exitChoiceButton(1)->text(), QStringLiteral("询问我"));
    EXPECT_EQ(w.exitChoiceButton(2)->geometry(), QRect(10, 102, 120, 20));
    EXPECT_EQ(w.exitChoiceButton(3)->text(), QStringLiteral("直接隐藏工具箱"));
    EXPECT_EQ(w.updateBox()->geometry(), QRect(10, 163, 389, 25));
    EXPECT_EQ(w.okButton()->geometry(), QRect(260, 196, 80, 31));
    EXPECT_EQ(w.cancelButton()->geometry(), QRect(345, 196, 80, 31));
    EXPECT_EQ(w.restoreDefaultsLink()->geometry(), QRect(6, 212, 75, 14));
    // Texts fit their controls.
    for (QWidget* c : std::initializer_list<QWidget*>{
             w.autostartBox(), w.updateBox(), w.exitChoiceButton(1), w.exitChoiceButton(2),
             w.exitChoiceButton(3), w.restoreDefaultsLink()}) {
        SCOPED_TRACE(c->metaObject()->className());
        // Compares the width the control asks for with the fixed width it has; a longer text or
        // wider font would be cut off.
        EXPECT_LE(c->sizeHint().width(), c->width());
    }

    // The radio buttons are one group.
    w.show();
    // With no file the window opens as "100", so each click must also clear the button ticked
    // before it.
    QTest::mouseClick(w.exitChoiceButton(3), Qt::LeftButton);
    EXPECT_EQ(radios(w), QStringLiteral("001"));
    QTest::mouseClick(w.exitChoiceButton(2), Qt::LeftButton);
    EXPECT_EQ(radios(w), QStringLiteral("010"));
}

TEST_F(SettingsWindowTest, OkWritesTheControls) {
    struct Case {
        const char* name;
        std::optional<QString> ini;
        bool marker;
        // An empty function means that the user changes nothing before "确定".
        std::function<void(SettingsWindow&)> change;
        // The texts expected in the ini file. The last two are stored under the same key name,
        // "自动启动", in different sections: autostart in "工具箱设置", update in "更新".
        QString choice, autostart, update;
        bool entry;
        bool markerAfter;
    };
    // With no button ticked, "确定" must keep the stored 5 instead of writing 1, while a file
    // without a choice gets 1. The autostart case starts with "真" in the file but no entry, so
    // "确定" has to create the entry even though no box was touched.
    const Case cases[] = {
        {"nothing changed, no file", std::nullopt, false, {}, "1", "假", "假", false, false},
        {"5 stays 5",
         "[工具箱设置]\r\n退出工具箱的同时=5\r\n",
         false,
         {},
         "5",
         "假",
         "假",
         false,
         false},
        {"autostart on writes the entry again",
         "[工具箱设置]\r\n自动启动=真\r\n",
         false,
         {},
         "1",
         "真",
         "假",
         true,
         false},
        {"autostart ticked by the user", std::nullopt, false,
         [](SettingsWindow& w) { QTest::mouseClick(w.autostartBox(), Qt::LeftButton); }, "1", "真",
         "假", true, false},
        {"hide chosen", std::nullopt, false,
         [](SettingsWindow& w) { QTest::mouseClick(w.exitChoiceButton(3), Qt::LeftButton); }, "3",
         "假", "假", false, false},
        {"marker kept with its box", std::nullopt, true,
         [](SettingsWindow& w) { QTest::mouseClick(w.exitChoiceButton(2), Qt::LeftButton); }, "2",
         "假", "真", false, true},
        {"marker goes with its box", std::nullopt, true,
         [](SettingsWindow& w) { QTest::mouseClick(w.updateBox(), Qt::LeftButton); }, "1", "假",
         "假", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(run.file(QStringLiteral("configure.ini")));
        QFile::remove(marker());
        // An entry left by an earlier case would make a later one seem to have written it.
        disableAutostart();
        if (c.ini)
            writeIni(*c.ini);
        if (c.marker)
            run.writeBytes(QStringLiteral("取消更新.txt"), {});
        SettingsWindow w(nullptr, kProgram);
        // Shown first, so that being hidden after the click proves that "确定" closed it.
        w.show();
        if (c.change)
            c.change(w);
        QTest::mouseClick(w.okButton(), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(value(QStringLiteral("工具箱设置"), QStringLiteral("退出工具箱的同时")),
                  c.choice);
        EXPECT_EQ(value(QStringLiteral("工具箱设置"), QStringLiteral("自动启动")), c.autostart);
        EXPECT_EQ(value(QStringLiteral("更新"), QStringLiteral("自动启动")), c.update);
        EXPECT_EQ(entryExists(), c.entry);
        EXPECT_EQ(fileExists(marker()), c.markerAfter);
        if (c.entry) {
            // The path holds a space, so the command must have quotes around it to stay one
            // argument: "/opt/run dir/Norvask.exe" including the quotes.
            EXPECT_EQ(autostartCommand(), u'"' + QDir::toNativeSeparators(kProgram) + u'"');
        }
    }
}

TEST_F(SettingsWindowTest, UnsupportedUpdateOptionSaysSoAndUnticks) {
    // Without the marker the box starts unticked and with it ticked, so the click goes in both
    // directions; either way it must end unticked with one message.
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        QFile::remove(marker());
        if (present)
            run.writeBytes(QStringLiteral("取消更新.txt"), {});
        // The recorded messages pile up over the fixture's life; clearing them makes the count
        // below belong to this round.
        dialogs.plain.clear();
        SettingsWindow w(nullptr, kProgram);
        w.show();
        QTest::mouseClick(w.updateBox(), Qt::LeftButton);
        EXPECT_FALSE(w.updateBox()->isChecked());
        // Stops the test here if there is no message, since the next lines read the first element.
        ASSERT_EQ(dialogs.plain.size(), 1u);
        EXPECT_EQ(dialogs.plain[0].text, QStringLiteral("该版本暂不支持该操作！"));
        EXPECT_EQ(dialogs.plain[0].title, QStringLiteral("Tamberlo"));
        EXPECT_EQ(dialogs.plain[0].icon, PlainIcon::Error);
        // Nothing is written before "确定".
        EXPECT_EQ(fileExists(marker()), present);
    }
}

TEST_F(SettingsWindowTest, LeavingWithoutOkChangesNothing) {
    // Each value differs from the defaults (choice 1, both others "假"), so writing defaults by
    // mistake would show.
    const QString ini = QStringLiteral(
        "[工具箱设置]\r\n退出工具箱的同时=3\r\n自动启动=真\r\n[更新]\r\n自动启动=真\r\n");
    struct Case {
        const char* name;
        std::function<void(SettingsWindow&)> leave;
    };
    const Case cases[] = {
        {"取消", [](SettingsWindow& w) { QTest::mouseClick(w.cancelButton(), Qt::LeftButton); }},
        {"close box", [](SettingsWindow& w) { w.close(); }},
        {"Escape", [](SettingsWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"恢复默认设置 then 取消",
         [](SettingsWindow& w) {
             // Changes the controls only; the files are compared after the loop's common steps,
             // once "取消" has closed the window.
             w.restoreDefaults();
             EXPECT_EQ(radios(w), QStringLiteral("100"));
             EXPECT_FALSE(w.autostartBox()->isChecked());
             EXPECT_FALSE(w.updateBox()->isChecked());
             QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(ini);
        run.writeBytes(QStringLiteral("取消更新.txt"), {});
        // Another program path than the window's own, so that writing the entry again would change
        // the command and be noticed.
        enableAutostart(QStringLiteral("/old/Norvask.exe"), QStringLiteral("/old"));
        const QString entryBefore = autostartCommand();
        // Taken after the set-up and before the window exists, so that a write during construction
        // is caught as well.
        const QByteArray before = iniBytes();

        SettingsWindow w(nullptr, kProgram);
        w.show();
        c.leave(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(iniBytes(), before);
        EXPECT_TRUE(fileExists(marker()));
        EXPECT_EQ(autostartCommand(), entryBefore);
    }
}

TEST_F(SettingsWindowTest, RestoreDefaultsThenOkWritesTheDefaults) {
    writeIni(QStringLiteral("[工具箱设置]\r\n退出工具箱的同时=3\r\n自动启动=真\r\n"));
    run.writeBytes(QStringLiteral("取消更新.txt"), {});
    // The entry has to exist beforehand, or its absence at the end would prove nothing.
    enableAutostart(kProgram, run.path());
    SettingsWindow w(nullptr, kProgram);
    w.show();
    // The link as a user clicks it.
    QLabel* link = w.restoreDefaultsLink();
    // Clicks near the left end at half height, (10, 7) for a label 14 high, instead of the centre
    // that mouseClick takes by default.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(10, link->height() / 2));
    EXPECT_EQ(radios(w), QStringLiteral("100"));
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    // The link only reset the controls; these values reach the file through "确定", which also
    // removes the entry and the marker.
    EXPECT_EQ(value(QStringLiteral("工具箱设置"), QStringLiteral("退出工具箱的同时")),
              QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("工具箱设置"), QStringLiteral("自动启动")),
              QStringLiteral("假"));
    EXPECT_EQ(value(QStringLiteral("更新"), QStringLiteral("自动启动")), QStringLiteral("假"));
    EXPECT_FALSE(entryExists());
    EXPECT_FALSE(fileExists(marker()));
}

} // namespace
} // namespace tamberlo::launcher
