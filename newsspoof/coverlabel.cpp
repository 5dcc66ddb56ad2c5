/*
 * Paints the label's text with its own line layout in place of QLabel's. Each paragraph is wrapped
 * to the widget's width, and one running top position carries on across all paragraphs.
 */
#include "newsspoof/coverlabel.h"

#include <QPainter>
#include <QTextLayout>

namespace tamberlo::newsspoof {

CoverLabel::CoverLabel(QWidget* parent) : PressLabel(parent) {
}

void CoverLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFont f = font();
    // pixelSize() is -1 for a font set in points, so the line height stands in. At 20 pixels the
    // step is 23 and the first baseline lies at 18.4.
    const int em = f.pixelSize() > 0 ? f.pixelSize() : fontMetrics().height();
    const qreal step = em * 1.15;
    qreal top = 0;
    QString text = this->text();
    text.remove(QLatin1Char('\r'));
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, f, this);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // An empty paragraph still yields one line, which keeps blank lines at full height.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width());
            // Baseline near the bottom of the em box of this line's slot.
            line.setPosition(QPointF(0, top + em * 0.92 - line.ascent()));
            top += step;
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(0, 0));
    }
}

} // namespace tamberlo::newsspoof
