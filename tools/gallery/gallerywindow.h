#pragma once

#include "skin/skinwindow.h"

#include <QList>

namespace tamberlo {
class NavigationTab;
class PopupMenu;
class SkinGroupBox;
class SkinLabel;
class SkinLabel;
class SkinProgressBar;
class SkinPictureBox;
} // namespace tamberlo

// The gallery: one skinned window with a page per group of elements.
class GalleryWindow : public tamberlo::SkinWindow {
    Q_OBJECT
public:
    GalleryWindow();
    ~GalleryWindow() override;

    void showPage(int index);
    // Opens every message-box button set side by side (not modal).
    void showAllMessageBoxes();
    void showBalloon();
    void popUpMenu(QPoint screenPos);
    // Applies look n (0..2 pictures, 3 a plain colour).
    void applyLook(int n);

private:
    void buildElementsPage(tamberlo::SkinGroupBox* page);
    void buildListsPage(tamberlo::SkinGroupBox* page);
    void buildTitleBarsPage(tamberlo::SkinGroupBox* page);
    void buildDialogsPage(tamberlo::SkinGroupBox* page);
    void buildLooksPage(tamberlo::SkinGroupBox* page);
    void dispatchClick(tamberlo::SkinElement* element, tamberlo::ElementKind kind);

    QList<tamberlo::NavigationTab*> tabs_;
    QList<tamberlo::SkinGroupBox*> pages_;
    QList<tamberlo::SkinLabel*> lookOverlays_;
    tamberlo::SkinLabel* answerLabel_ = nullptr;
    tamberlo::SkinProgressBar* progress_ = nullptr;
    tamberlo::SkinLabel* percent_ = nullptr;
    tamberlo::PopupMenu* mainMenu_ = nullptr;
    tamberlo::PopupMenu* helpMenu_ = nullptr;
    int look_ = 0;
};
