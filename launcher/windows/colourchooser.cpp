/*
 * Draws a small colour face that drops down a popup grid of swatches, and turns a choice made
 * there into one signal carrying the colour. The face creates a fresh popup for an opening and
 * tracks it through a guarded pointer. The popup only reports what was picked; the face closes it,
 * stores the colour and emits. The entry below the swatches leads through the modal colour dialog
 * instead. Index 40, one past the last swatch, stands for that entry in hit testing, painting and
 * key handling alike.
 */
#include "colourchooser.h"

#include "common/colour.h"
#include "skin/dialogs.h"
#include "skin/painting.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace tamberlo::launcher {

namespace {

constexpr int kSwatch = 16;
constexpr int kGap = 3;
constexpr int kMargin = 5;
constexpr int kMoreHeight = 22;
constexpr int kArrowWidth = 11;

// Red sits in the low byte: 0x003399 gives red 0x99, green 0x33 and blue 0.
QColor qColour(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The shift for red has no mask, so the top byte of `rgb` must be zero.
constexpr quint32 fromRgb(quint32 rgb) {
    return rgbColour(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace

const std::array<quint32, ColourPalette::Columns * ColourPalette::Rows>& ColourPalette::colours() {
    // The usual office palette, row by row (written as 0xRRGGBB).
    static const std::array<quint32, Columns* Rows> palette = [] {
        // The order here is the order on screen, since swatchRect places entry i by row and
        // column. The loop below reads Columns * Rows entries, so the table must change together
        // with the grid.
        const quint32 rgb[] = {
            0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
            0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080,
            0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x999999,
            0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
            0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
        };
        std::array<quint32, Columns * Rows> out{};
        for (int i = 0; i < Columns * Rows; ++i)
            out[i] = fromRgb(rgb[i]);
        return out;
    }();
    return palette;
}

// --- ColourChooser ---------------------------------------------------------

ColourChooser::ColourChooser(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("选择颜色"));
}

// Clears the top byte so that the palette can find the colour by plain comparison. Emits nothing;
// pick is the path that also tells listeners.
void ColourChooser::setColour(quint32 bgr) {
    colour_ = bgr & 0xFFFFFF;
    update();
}

void ColourChooser::openPalette() {
    if (palette_)
        return;
    auto* p = new ColourPalette(colour_, this);
    palette_ = p;
    p->setAttribute(Qt::WA_DeleteOnClose);
    connect(p, &ColourPalette::picked, this, [this, p](quint32 bgr) {
        // Closing first takes the popup off the screen before receivers of colourChosen run. `p`
        // is still valid here, because closing with WA_DeleteOnClose only schedules the deletion.
        p->close();
        pick(bgr);
    });
    connect(p, &ColourPalette::moreRequested, this, [this, p] {
        p->close();
        // This chooser may be destroyed while the modal dialog is up, so `self` is tested before a
        // member is touched. An empty result keeps the old colour and emits nothing.
        QPointer<ColourChooser> self(this);
        const std::optional<quint32> chosen = dialogs().chooseColour(window(), colour_);
        if (self && chosen)
            pick(*chosen);
    });

    // Below the face, its right edge under the face's right edge; above the
    // face where the screen ends.
    const QPoint below = mapToGlobal(QPoint(width() - p->width(), height()));
    // Null when the centre of the face lies on no screen.
    QScreen* screen = QGuiApplication::screenAt(mapToGlobal(rect().center()));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPoint pos = below;
    if (screen) {
        const QRect area = screen->availableGeometry();
        if (pos.y() + p->height() > area.bottom())
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - p->height());
        // With an area from 0 to 1919 and the palette 159 wide, x = 1800 becomes 1760. The inner
        // max keeps the upper bound from dropping below the lower one, which std::clamp does not
        // allow; on a very narrow screen the left edge wins.
        pos.setX(
            std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() - p->width())));
    }
    p->move(pos);
    p->show();
    p->setFocus(Qt::PopupFocusReason);
}

void ColourChooser::pick(quint32 bgr) {
    setColour(bgr);
    emit colourChosen(colour_);
}

void ColourChooser::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The outline of drawRect reaches one pixel past the given width and height, so the frame is
    // shrunk to stay inside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), QColor(250, 250, 250));
    p.setPen(hasFocus() ? QColor(51, 153, 255) : QColor(160, 160, 160));
    p.drawRect(r);
    // The colour well, then the drop-down arrow.
    const QRect well(3, 3, width() - kArrowWidth - 6, height() - 6);
    p.fillRect(well, qColour(colour_));
    p.setPen(QColor(110, 110, 110));
    p.drawRect(well.adjusted(0, 0, -1, -1));
    const int cx = width() - kArrowWidth / 2 - 3;
    const int cy = height() / 2;
    // Switched on only after the straight frames are drawn, which keeps those sharp.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    const QPointF arrow[] = {{cx - 3.5, cy - 1.5}, {cx + 3.5, cy - 1.5}, {double(cx), cy + 2.5}};
    p.drawPolygon(arrow, 3);
}

void ColourChooser::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    openPalette();
}

void ColourChooser::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
    case Qt::Key_F4:
        openPalette();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// --- ColourPalette ---------------------------------------------------------

ColourPalette::ColourPalette(quint32 current, QWidget* parent)
    : QWidget(parent, Qt::Popup), current_(current & 0xFFFFFF) {
    // Without tracking, moves would arrive only while a button is held, and hovering would not
    // highlight.
    setMouseTracking(true);
    setFont(skinpaint::font(12));
    // Comes to 159 x 129: 10 + 8 * 16 + 7 * 3 across, and 10 + 5 * 16 + 4 * 3 + 3 + 2 + 22 down.
    // It must agree with swatchRect, which counts from the top, and moreRect, which counts from
    // the bottom.
    const int w = 2 * kMargin + Columns * kSwatch + (Columns - 1) * kGap;
    const int h = 2 * kMargin + Rows * kSwatch + (Rows - 1) * kGap + kGap + 2 + kMoreHeight;
    setFixedSize(w, h);
}

// Swatch 10 is row 1, column 2, so its corner is at x = 5 + 2 * 19 = 43, y = 5 + 19 = 24.
QRect ColourPalette::swatchRect(int i) {
    const int row = i / Columns;
    const int col = i % Columns;
    return QRect(kMargin + col * (kSwatch + kGap), kMargin + row * (kSwatch + kGap), kSwatch,
                 kSwatch);
}

QRect ColourPalette::moreRect() const {
    return QRect(kMargin, height() - kMargin - kMoreHeight, width() - 2 * kMargin, kMoreHeight);
}

// A swatch also answers for one pixel around it. The middle pixel of the 3-pixel gap stays free,
// so two swatches cannot claim the same point.
int ColourPalette::indexAt(QPoint pos) const {
    for (int i = 0; i < Columns * Rows; ++i)
        if (swatchRect(i).adjusted(-1, -1, 1, 1).contains(pos))
            return i;
    if (moreRect().contains(pos))
        return Columns * Rows;
    return -1;
}

void ColourPalette::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 250, 250));
    p.setPen(QColor(130, 135, 144));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const auto& all = colours();
    for (int i = 0; i < Columns * Rows; ++i) {
        const QRect r = swatchRect(i);
        // The highlight colour wins when a swatch is both hot and current. A current colour from
        // outside the palette gets no frame.
        if (i == hot_ || all[i] == current_) {
            p.setPen(i == hot_ ? QColor(51, 153, 255) : QColor(40, 40, 40));
            p.drawRect(r.adjusted(-2, -2, 1, 1));
        }
        p.fillRect(r, qColour(all[i]));
        p.setPen(QColor(128, 128, 128));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    const QRect more = moreRect();
    p.setPen(QColor(208, 208, 208));
    p.drawLine(more.left(), more.top() - kGap, more.right(), more.top() - kGap);
    if (hot_ == Columns * Rows)
        p.fillRect(more, QColor(204, 228, 247));
    p.setFont(font());
    p.setPen(QColor(0x22, 0x22, 0x22));
    p.drawText(more, Qt::AlignCenter, QStringLiteral("其他颜色..."));
}

void ColourPalette::mouseMoveEvent(QMouseEvent* event) {
    const int hot = indexAt(event->position().toPoint());
    if (hot != hot_) {
        hot_ = hot;
        update();
    }
}

void ColourPalette::leaveEvent(QEvent*) {
    hot_ = -1;
    update();
}

void ColourPalette::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The release of the press that dropped the palette down lands here too,
    // outside it; a press outside closes the popup by itself.
    const int i = indexAt(event->position().toPoint());
    if (i == Columns * Rows)
        emit moreRequested();
    else if (i >= 0)
        emit picked(colours()[i]);
}

void ColourPalette::keyPressEvent(QKeyEvent* event) {
    const int count = Columns * Rows;
    int hot = hot_;
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Left:
        // From -1 or swatch 0 to the entry at 40, and from there back to 39.
        hot = hot <= 0 ? count : hot - 1;
        break;
    case Qt::Key_Right:
        hot = hot < 0 || hot >= count ? 0 : hot + 1;
        break;
    case Qt::Key_Up:
        // From 40 to 32, the start of the last row; in the top row, 3 - 8 is raised to 0.
        hot = hot < 0 ? 0 : hot == count ? count - Columns : std::max(0, hot - Columns);
        break;
    case Qt::Key_Down:
        // 31 moves to 39, while 32 + 8 reaches 40 and so lands on the lower entry.
        hot = hot < 0 ? 0 : hot + Columns >= count ? count : hot + Columns;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (hot_ == count)
            emit moreRequested();
        else if (hot_ >= 0)
            emit picked(colours()[hot_]);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    hot_ = hot;
    update();
}

} // namespace tamberlo::launcher
