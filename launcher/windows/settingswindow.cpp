/*
 * Fills the controls from configure.ini and the marker file in the constructor, and writes them
 * back only in save(). The restore link and the update box change controls alone, so leaving the
 * window without save() keeps the files and the autostart entry as they were. execSettingsWindow()
 * builds the window on the stack and works out which program autostart is to run.
 */
#include "settingswindow.h"

#include "common/files.h"
#include "common/inifile.h"
#include "common/rundir.h"
#include "platform/autostart.h"
#include "skin/dialogs.h"
#include "skin/modalloops.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tamberlo::launcher {

namespace {

// These strings are the section and key names in the file; changing one makes settings already
// stored read as missing, so the defaults apply.
const QString kLauncherSection = QStringLiteral("工具箱设置");
const QString kUpdateSection = QStringLiteral("更新");
const QString kAutostart = QStringLiteral("自动启动");
const QString kExitChoice = QStringLiteral("退出工具箱的同时");

QString configureIni() {
    return runPath(u"\\configure.ini");
}

QString updateMarker() {
    return runPath(u"\\取消更新.txt");
}

QString yesNo(bool ticked) {
    return ticked ? QStringLiteral("真") : QStringLiteral("假");
}

} // namespace

SettingsWindow::SettingsWindow(QWidget* owner, const QString& program)
    : QDialog(owner), program_(program) {
    setWindowTitle(QStringLiteral("工具箱设置"));
    setFixedSize(439, 259);

    group_ = new QGroupBox(this);
    group_->setGeometry(5, -1, 424, 194);

    auto label = [this](const QString& text, QRect geometry) {
        auto* l = new QLabel(text, group_);
        l->setGeometry(geometry);
        return l;
    };
    label(QStringLiteral("启动 ---------------------------"), QRect(10, 8, 400, 20));
    autostart_ = new QCheckBox(QStringLiteral("在启动系统时自动启动工具箱"), group_);
    autostart_->setGeometry(10, 29, 190, 25);
    label(QStringLiteral("点击退出工具箱的同时 -----------"), QRect(10, 55, 400, 20));

    const QString choices[] = {QStringLiteral("询问我"), QStringLiteral("直接退出工具箱"),
                               QStringLiteral("直接隐藏工具箱")};
    const QRect places[] = {QRect(10, 80, 80, 20), QRect(10, 102, 120, 20),
                            QRect(10, 124, 120, 20)};
    auto* choiceGroup = new QButtonGroup(this);
    choiceGroup->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        exitChoice_[i] = new QRadioButton(choices[i], group_);
        exitChoice_[i]->setGeometry(places[i]);
        choiceGroup->addButton(exitChoice_[i], i + 1);
    }

    label(QStringLiteral("更新 ---------------------------"), QRect(10, 144, 400, 20));
    update_ =
        new QCheckBox(QStringLiteral("不提示需要更新工具箱(只能不提示下次要更新版本)"), group_);
    update_->setGeometry(10, 163, 389, 25);
    // The clicked signal, unlike toggled, does not fire for setChecked(), so filling or resetting
    // the box does not bring up the message.
    connect(update_, &QCheckBox::clicked, this, &SettingsWindow::updateBoxClicked);

    restore_ = new QLabel(QStringLiteral("<a href=\"#\">恢复默认设置</a>"), this);
    restore_->setGeometry(6, 212, 75, 14);
    restore_->setTextFormat(Qt::RichText);
    restore_->setCursor(Qt::PointingHandCursor);
    connect(restore_, &QLabel::linkActivated, this, &SettingsWindow::restoreDefaults);

    ok_ = new QPushButton(QStringLiteral("确定"), this);
    ok_->setGeometry(260, 196, 80, 31);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &SettingsWindow::save);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    cancel_->setGeometry(345, 196, 80, 31);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // From the file: a choice other than 1, 2 or 3 ticks no radio button.
    const QString choice =
        readIniValue(configureIni(), kLauncherSection, kExitChoice, QStringLiteral("1"));
    for (int i = 0; i < 3; ++i)
        if (choice == QString::number(i + 1))
            exitChoice_[i]->setChecked(true);
    // Only the exact stored word ticks the box; a missing or different value leaves it clear.
    autostart_->setChecked(readIniValue(configureIni(), kLauncherSection, kAutostart,
                                        QStringLiteral("假")) == QStringLiteral("真"));
    update_->setChecked(fileExists(updateMarker()));
}

void SettingsWindow::updateBoxClicked() {
    dialogs().plainMessage(QStringLiteral("该版本暂不支持该操作！"), QStringLiteral("Tamberlo"),
                           PlainIcon::Error);
    // The click has toggled the box already. Clearing it here leaves it unticked whatever it
    // showed before, so a box ticked from the marker file cannot be ticked again by hand.
    update_->setChecked(false);
}

void SettingsWindow::restoreDefaults() {
    autostart_->setChecked(false);
    // The group is exclusive; clearing a button means lifting that for a moment.
    exitChoice_[0]->group()->setExclusive(false);
    exitChoice_[1]->setChecked(false);
    exitChoice_[2]->setChecked(false);
    exitChoice_[0]->group()->setExclusive(true);
    update_->setChecked(false);
    // With the first button ticked last, the group ends with a single choice, whatever was ticked
    // before, or nothing.
    exitChoice_[0]->setChecked(true);
}

void SettingsWindow::save() {
    if (autostart_->isChecked())
        enableAutostart(program_, runDirectory());
    else
        disableAutostart();
    writeIniValue(configureIni(), kLauncherSection, kAutostart, yesNo(autostart_->isChecked()));
    // Stored as 1 to 3: the third button, i = 2, writes "3". When no button is ticked, as after
    // reading "7", nothing is written and the old value stays.
    for (int i = 0; i < 3; ++i)
        if (exitChoice_[i]->isChecked())
            writeIniValue(configureIni(), kLauncherSection, kExitChoice, QString::number(i + 1));
    // The key is the same as for autostart, kept apart by its section. The constructor sets this
    // box from the marker file, not from this value.
    writeIniValue(configureIni(), kUpdateSection, kAutostart, yesNo(update_->isChecked()));
    // The marker means "no update prompts"; it goes when the box that shows
    // it is left unticked.
    if (!update_->isChecked())
        deleteFile(updateMarker());
    accept();
}

void execSettingsWindow(QWidget* owner) {
    // Joins the run directory with the executable's own file name, so the autostart entry points
    // into the run directory even when the process was started from elsewhere.
    const QString program =
        runDirectory() + u'/' + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    SettingsWindow window(owner, program);
    execDialog(window);
}

} // namespace tamberlo::launcher
