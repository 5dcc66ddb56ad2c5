/*
 * Wraps a QPlainTextEdit in a skin element that paints the rounded face and border itself. The
 * editor is made fully transparent and inset, so the face drawn by paintEvent shows behind the
 * text. Text and the read-only state live in the editor alone, while the colours are kept here.
 * Since the editor receives focus and mouse input in place of this widget, an event filter on it
 * triggers frame repaints and reports double clicks to the host window.
 */
#include "skin/skintextbox.h"

#include "common/longlines.h"
#include "skin/painting.h"
#include "skin/skinwindow.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace tamberlo {

SkinTextBox::SkinTextBox(QWidget* parent) : SkinElement(ElementKind::TextBox, parent) {
    editor_ = new QPlainTextEdit(this);
    editor_->setFrameShape(QFrame::NoFrame);
    // Tab goes on to the next element, as in any form.
    editor_->setTabChangesFocus(true);
    editor_->setFont(skinpaint::font(12));
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    editor_->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba(0,0,0,70); border-radius: 2px;"
        " min-height: 20px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(0,0,0,110); }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"));
    // Focus events go to the editor itself but mouse events to its viewport, so eventFilter has to
    // watch both.
    editor_->installEventFilter(this);
    editor_->viewport()->installEventFilter(this);
    connect(editor_, &QPlainTextEdit::textChanged, this, &SkinTextBox::textChanged);
    setFocusProxy(editor_);
    applyPalette();
}

void SkinTextBox::setText(const QString& text) {
    // text() reads the editor back, so it returns what these two helpers made of the string.
    // Setting the text also emits textChanged, through the connection made in the constructor.
    editor_->setPlainText(breakLongLines(skinpaint::plainLines(text)));
}

QString SkinTextBox::text() const {
    return editor_->toPlainText();
}

void SkinTextBox::setReadOnly(bool readOnly) {
    editor_->setReadOnly(readOnly);
}

bool SkinTextBox::isReadOnly() const {
    return editor_->isReadOnly();
}

void SkinTextBox::setMultiLine(bool multiLine) {
    multiLine_ = multiLine;
    // The constructor does not call this: multiLine_ starts as true, and QPlainTextEdit wraps at
    // the widget width by default.
    editor_->setLineWrapMode(multiLine ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    editor_->setVerticalScrollBarPolicy(multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void SkinTextBox::setBackgroundColour(quint32 argb) {
    background_ = argb;
    update();
}

void SkinTextBox::setTextColour(quint32 argb) {
    textColour_ = argb;
    applyPalette();
}

void SkinTextBox::applyPalette() {
    // Starting from the editor's current palette keeps the roles that are not set here.
    QPalette pal = editor_->palette();
    pal.setColor(QPalette::Text, skinpaint::colour(textColour_));
    pal.setColor(QPalette::Base, Qt::transparent);
    editor_->setPalette(pal);
}

void SkinTextBox::resizeEvent(QResizeEvent* event) {
    SkinElement::resizeEvent(event);
    // The inset leaves the painted border uncovered: a 200x100 box gets a 195x94 editor at (3, 3).
    editor_->setGeometry(rect().adjusted(3, 3, -2, -3));
}

bool SkinTextBox::eventFilter(QObject* watched, QEvent* event) {
    // The editor swallows the mouse; pass hover and focus on to the frame.
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The border colour depends on editor_->hasFocus(), and a focus change in the child does
        // not repaint this widget by itself.
        update();
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == editor_->viewport())
            if (auto* h = host())
                h->reportElementEvent(this, SkinWindow::ElementEvent::DoubleClicked);
        break;
    default:
        break;
    }
    return SkinElement::eventFilter(watched, event);
}

void SkinTextBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.fillPath(face, skinpaint::colour(background_));
    const bool active = editor_->hasFocus() || isHovered();
    p.setPen(active ? QColor(64, 140, 220, 200) : QColor(0, 0, 0, 60));
    p.drawPath(face);
}

} // namespace tamberlo
