#pragma once

#include <QDialog>

class QLabel;
class QTextEdit;

namespace tamberlo::launcher {

// "关于我们": product name, version, thanks and notice, forum link. Created
// on each opening and holds no state.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* owner = nullptr);

    QLabel* versionLabel() const { return version_; }
    QLabel* forumLink() const { return forum_; }
    QLabel* copyrightLabel() const { return copyright_; }
    QTextEdit* notice() const { return notice_; }
    // The forum address the link opens.
    QString forumTarget() const { return forumTarget_; }

private:
    QLabel* version_;
    QLabel* forum_;
    QLabel* copyright_;
    QTextEdit* notice_;
    QString forumTarget_;
};

// Opens the about window modally and returns when it is closed.
void execAboutWindow(QWidget* owner = nullptr);

} // namespace tamberlo::launcher
