#pragma once

#include "skin/skinelement.h"

#include <QImage>

namespace tamberlo {

// Push button (element kind 2): a caption and an optional image drawn left
// of it (centred alone when the caption is blank). Takes keyboard focus;
// Enter and Space click it.
class SkinButton : public SkinElement {
    Q_OBJECT
public:
    explicit SkinButton(const QString& caption = {}, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    // Picture file contents; empty or undecodable bytes mean no image.
    void setImage(const QByteArray& bytes);
    bool hasImage() const { return !image_.isNull(); }
    // Caption colour (ARGB); 0 keeps the default dark text.
    void setCaptionColour(quint32 argb);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool dragsWindowFromTitleBar() const override { return false; }

private:
    QString caption_;
    QImage image_;
    quint32 captionColour_ = 0;
};

} // namespace tamberlo
