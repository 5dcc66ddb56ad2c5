#pragma once

#include <QDialog>

class QLineEdit;
class QLabel;
class QPushButton;

namespace tamberlo {

// The run time's text-input box: a prompt (which may hold line breaks), an
// edit field with the current text all selected, "确认输入(&O)" and
// "取消(&C)". An empty title shows "请输入：".
class InputBox : public QDialog {
    Q_OBJECT
public:
    InputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& current);

    QString value() const;
    QLineEdit* field() const { return field_; }
    QLabel* promptLabel() const { return prompt_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QLabel* prompt_;
    QLineEdit* field_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace tamberlo
