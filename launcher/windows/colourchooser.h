#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

namespace tamberlo::launcher {

class ColourPalette;

// A drop-down colour chooser: a small face showing the last colour with an
// arrow; a click drops down a palette of forty colours with a way on to the
// full colour dialog. Colours are Windows colour values (0x00BBGGRR).
class ColourChooser : public QWidget {
    Q_OBJECT
public:
    explicit ColourChooser(QWidget* parent = nullptr);

    quint32 colour() const { return colour_; }
    void setColour(quint32 bgr);

    // Drops the palette down below the face (or above it near the screen's
    // bottom edge); the palette shown, or nullptr.
    void openPalette();
    ColourPalette* palette() const { return palette_; }

signals:
    // A colour was picked from the palette or the full dialog.
    void colourChosen(quint32 bgr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(quint32 bgr);

    quint32 colour_ = 0x000000;
    // Cleared by Qt when the palette goes, also while this chooser is being
    // destroyed (the palette is its child).
    QPointer<ColourPalette> palette_;
};

// The dropped-down palette: 8 x 5 colour swatches and "其他颜色...".
class ColourPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 8;
    static constexpr int Rows = 5;
    static const std::array<quint32, Columns * Rows>& colours();

    explicit ColourPalette(quint32 current, QWidget* parent = nullptr);

    // Where swatch i (row by row) is drawn, in the palette's coordinates.
    static QRect swatchRect(int i);
    QRect moreRect() const;

signals:
    void picked(quint32 bgr);
    void moreRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int indexAt(QPoint pos) const; // swatch index, Columns * Rows for "more", -1 for none

    quint32 current_;
    int hot_ = -1;
};

} // namespace tamberlo::launcher
