#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tamberlo::launcher {

// "工具箱设置": start with the desktop session, what closing the launcher
// does, and the update prompt option this version does not support. Reads
// configure.ini when it opens; "确定" writes it (and the autostart entry),
// "取消" and the close box write nothing.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    // `program` is what the autostart entry starts (the launcher itself).
    explicit SettingsWindow(QWidget* owner = nullptr, const QString& program = QString());

    QCheckBox* autostartBox() const { return autostart_; }
    QRadioButton* exitChoiceButton(int choice) const { return exitChoice_[choice - 1]; }
    QCheckBox* updateBox() const { return update_; }
    QLabel* restoreDefaultsLink() const { return restore_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QGroupBox* groupBox() const { return group_; }

    // "确定": stores the controls and closes.
    void save();
    // "恢复默认设置": the controls as a new installation has them.
    void restoreDefaults();

private:
    void updateBoxClicked();

    QString program_;
    QGroupBox* group_;
    QCheckBox* autostart_;
    QRadioButton* exitChoice_[3];
    QCheckBox* update_;
    QLabel* restore_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Opens the settings window modally over `owner` for the running launcher.
void execSettingsWindow(QWidget* owner);

} // namespace tamberlo::launcher
