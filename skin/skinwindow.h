#pragma once

#include "skin/elementkind.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class QTimer;

namespace tamberlo {

class SkinElement;
class SkinTitleButton;

// A frameless top-level window drawn from a skin picture (or a plain colour)
// with its own title bar. Elements placed anywhere inside it report their
// events through its signals.
//
// Title-bar geometry: the band is 30 px high; icon at (7, 12) 16x16, title
// text in (28, 10, ..., 20) (x 10 without icon); buttons hang from the top
// edge, right to left close, maximise, minimise, menu, appearance (close 34
// wide, the others 28, all 24 high, 4 px from the right edge).
class SkinWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int TitleBarHeight = 30;
    static constexpr quint32 DefaultBackground = 0xFEECECEC;

    // An owner keeps the window above it and centres modal boxes on it.
    explicit SkinWindow(QWidget* owner = nullptr);
    ~SkinWindow() override;

    // The skin window that holds a widget (the widget itself, or its window).
    static SkinWindow* hostOf(const QWidget* widget);

    // --- Look -------------------------------------------------------------
    // Replaces the skin picture (empty bytes: none) and, when given, the
    // background colour (ARGB); redraws at once. Undecodable bytes draw as
    // no picture.
    void setSkin(const QByteArray& picture, std::optional<quint32> background = std::nullopt);
    void setSkinPicture(const QByteArray& picture);
    void setBackgroundColour(quint32 argb);
    QByteArray skinPictureBytes() const { return pictureBytes_; }
    bool hasSkinPicture() const { return !picture_.isNull(); }
    quint32 backgroundColour() const { return background_; }
    // Window opacity 0..255 (255 = opaque).
    void setOpacity(int alpha);
    int opacity() const { return opacity_; }

    // --- Title bar --------------------------------------------------------
    void setStyleFlags(int flags);
    int styleFlags() const { return styleFlags_; }
    QRect titleBarRect() const;
    // The title-bar button with that number (4, 8, 16, 32, 64); nullptr when
    // the style flags do not ask for it.
    SkinTitleButton* titleButton(int number) const;
    void setTitleButtonTip(int number, const QString& tip);

    // --- Effects ----------------------------------------------------------
    // Shows the window; effect 5 reveals it from the top while fading in, in
    // 10 frames over durationMs. Any other effect shows it at once.
    void showWithEffect(int effect = windoweffect::RevealFromTop, int durationMs = 200);
    // Effect played when a close request goes on (6: fade out); 0 for none.
    void setCloseEffect(int effect) { closeEffect_ = effect; }
    int closeEffect() const { return closeEffect_; }
    bool isAnimating() const;
    // Shows the window modally (over its owner, or over the program without
    // one) with the show effect and returns once it has closed or been
    // destroyed.
    void execModal(int effect = windoweffect::RevealFromTop, int durationMs = 200);

    // --- Close handling ---------------------------------------------------
    // Called with every close request (title-bar close, close(), the window
    // manager); returning false drops the request and the window stays.
    void setCloseHook(std::function<bool()> hook) { closeHook_ = std::move(hook); }
    // Escape asks the window to close (the default; a main window says no).
    void setClosesOnEscape(bool closes) { closesOnEscape_ = closes; }

    // Called by elements; reports an event of an element through the
    // signals below.
    enum class ElementEvent { Clicked, DoubleClicked, Pressed, Released, Entered, Left };
    void reportElementEvent(SkinElement* element, ElementEvent event);
    // Starts moving the window as if its title bar had been grabbed.
    void beginTitleDrag(QPoint globalPos);

signals:
    void elementClicked(tamberlo::SkinElement* element, tamberlo::ElementKind kind);
    void elementDoubleClicked(tamberlo::SkinElement* element, tamberlo::ElementKind kind);
    void elementPressed(tamberlo::SkinElement* element, tamberlo::ElementKind kind);
    void elementReleased(tamberlo::SkinElement* element, tamberlo::ElementKind kind);
    void elementEntered(tamberlo::SkinElement* element, tamberlo::ElementKind kind);
    void elementLeft(tamberlo::SkinElement* element, tamberlo::ElementKind kind);
    // Title-bar buttons other than close and minimise (maximise, menu,
    // appearance) also arrive here with their number, after elementClicked.
    void titleButtonClicked(int number);
    // The close request went on and the window is closing (after the hook,
    // before the close effect).
    void closing();
    // The window has closed (after the close effect).
    void closed();
    // Emitted from the destructor, before the elements go away.
    void windowDestroyed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Draws the skin (colour and picture) into rect; the title bar and the
    // border are drawn by paintEvent on top.
    void paintSkin(QPainter& painter, const QRect& rect) const;

private:
    void rebuildTitleButtons();
    void layoutTitleButtons();
    void titleButtonActivated(int number);
    void animationStep();
    void finishAnimation();
    bool titleBarIsLight() const;

    QByteArray pictureBytes_;
    QImage picture_;
    mutable QImage scaled_;
    quint32 background_ = DefaultBackground;
    int opacity_ = 255;
    int styleFlags_ = titleflag::Icon | titleflag::Title | titleflag::Close;
    QHash<int, SkinTitleButton*> titleButtons_;
    QHash<int, QString> titleTips_;
    int closeEffect_ = 0;
    std::function<bool()> closeHook_;
    bool closesOnEscape_ = true;

    enum class Animation { None, Reveal, FadeOut };
    Animation animation_ = Animation::None;
    QTimer* animationTimer_ = nullptr;
    int frame_ = 0;
    bool closeApproved_ = false;

    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace tamberlo
