#pragma once

#include "skin/skinelement.h"

class QPlainTextEdit;

namespace tamberlo {

// Text box (element kind 9): an edit field on a translucent white face.
// Multi-line by default; "\r\n" in the text is a line break.
class SkinTextBox : public SkinElement {
    Q_OBJECT
public:
    explicit SkinTextBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // Single-line boxes keep the text on one line and do not scroll
    // vertically.
    void setMultiLine(bool multiLine);
    bool isMultiLine() const { return multiLine_; }
    void setBackgroundColour(quint32 argb);
    void setTextColour(quint32 argb);
    QPlainTextEdit* editor() const { return editor_; }

signals:
    void textChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool dragsWindowFromTitleBar() const override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyPalette();

    QPlainTextEdit* editor_;
    bool multiLine_ = true;
    quint32 background_ = 0xC8FFFFFF;
    quint32 textColour_ = 0xE6000000;
};

} // namespace tamberlo
