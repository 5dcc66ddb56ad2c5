/*
 * Builds a modal dialog from a prompt, an edit field and two buttons. The buttons end it through
 * accept and reject, and the caller reads value() while the dialog object still exists, since the
 * text lives in the field. The dialog is the parent of its widgets and deletes them.
 */
#include "skin/inputbox.h"

#include "skin/painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamberlo {

InputBox::InputBox(QWidget* parent, const QString& prompt, const QString& title,
                   const QString& current)
    : QDialog(parent) {
    setWindowTitle(title.isEmpty() ? QStringLiteral("请输入：") : title);
    // Removes the question-mark button that some platforms put in a dialog's title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    prompt_ = new QLabel(skinpaint::plainLines(prompt), this);
    prompt_->setWordWrap(true);
    field_ = new QLineEdit(current, this);
    field_->selectAll();
    ok_ = new QPushButton(QStringLiteral("确认输入(&O)"), this);
    cancel_ = new QPushButton(QStringLiteral("取消(&C)"), this);
    // As the default button it is triggered by Enter in the field.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(field_);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    field_->setFocus(Qt::OtherFocusReason);
}

QString InputBox::value() const {
    return field_->text();
}

} // namespace tamberlo
