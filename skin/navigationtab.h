#pragma once

#include "skin/skinelement.h"

#include <QImage>

namespace tamberlo {

// Navigation tab button (element kind 100): an icon picture over a caption.
// The hover and selected faces come from the left and right halves of a
// face picture (160x75 for an 80x75 tab); without one the tab draws its own
// faces. A click selects the tab and unselects the tabs beside it (same
// parent) before the click is reported.
class NavigationTab : public SkinElement {
    Q_OBJECT
public:
    explicit NavigationTab(const QString& caption = {}, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setIcon(const QByteArray& bytes);
    bool hasIcon() const { return !icon_.isNull(); }
    void setCaptionColour(quint32 argb);
    void setBold(bool bold);
    void setFacePicture(const QByteArray& bytes);
    bool hasFacePicture() const { return !hoverFace_.isNull(); }

    void setSelected(bool selected);
    // The tabs beside this one (same parent), left to right.
    QList<NavigationTab*> row() const;
    bool isSelected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void handleClick() override;
    // Left and Right go to the tab beside and open it.
    void keyPressEvent(QKeyEvent* event) override;
    QRectF focusMarkRect() const override;
    bool dragsWindowFromTitleBar() const override { return false; }

private:
    QString caption_;
    QImage icon_;
    QImage hoverFace_;
    QImage selectedFace_;
    quint32 captionColour_ = 0xFEFFFFFF;
    bool bold_ = false;
    bool selected_ = false;
};

} // namespace tamberlo
