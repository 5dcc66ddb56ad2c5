/*
 * A two-state element built on the click handling of SkinElement: setChecked() stores the state
 * and toggled() announces it.
 */
#pragma once

#include "skin/skinelement.h"

namespace tamberlo {

// Check box (element kind 10): a box and a text; a click toggles it.
class SkinCheckBox : public SkinElement {
    Q_OBJECT
public:
    explicit SkinCheckBox(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setChecked(bool checked);
    bool isChecked() const { return checked_; }
    void setTextColour(quint32 argb);

signals:
    // Sent only when the state really changes, whether through a click or a direct setChecked()
    // call.
    void toggled(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void handleClick() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool dragsWindowFromTitleBar() const override { return false; }

private:
    QString text_;
    bool checked_ = false;
    quint32 textColour_ = 0xE6000000;
};

} // namespace tamberlo
