#pragma once

#include "skin/skinelement.h"

namespace tamberlo {

// Hyperlink (element kind 5): a text that opens its target on a click. The
// target is an address from the server or a file, so only http and https
// addresses are opened (through the shell). Underlined while hovered.
class SkinHyperlink : public SkinElement {
    Q_OBJECT
public:
    static constexpr quint32 DefaultColour = 0xFE1E6FD9;

    explicit SkinHyperlink(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setTarget(const QString& address);
    QString target() const { return target_; }
    void setColour(quint32 argb);
    quint32 colour() const { return colour_; }
    // 0 none, 3 halo, 4 shadow.
    void setTextEffect(int effect);
    int textEffect() const { return effect_; }
    // The hand cursor (the default) or the arrow.
    void setHandCursor(bool hand);

signals:
    // After the target has been handed to the shell (opened or refused).
    void targetOpened(const QString& address, bool opened);

protected:
    void paintEvent(QPaintEvent* event) override;
    void handleClick() override;
    bool dragsWindowFromTitleBar() const override { return false; }

private:
    QString text_;
    QString target_;
    quint32 colour_ = DefaultColour;
    int effect_ = 0;
};

} // namespace tamberlo
