/*
 * Answers the program's requests for message boxes, text input, file names, colours and balloons
 * with Qt widgets. Callers get the implementation from dialogs(), which returns a replacement when
 * one is set and otherwise a single widget-based object built on first use. The plain message and
 * input boxes run through execDialog, so their loops are registered and endAll can end them. File
 * filters are converted from the Windows notation before a file dialog sees them.
 */
#include "skin/dialogs.h"

#include "skin/balloontip.h"
#include "skin/inputbox.h"
#include "skin/modalloops.h"
#include "skin/painting.h"
#include "skin/savefiledialog.h"
#include "skin/skinmessagebox.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tamberlo {

namespace {

class WidgetDialogs final : public Dialogs {
public:
    void plainMessage(const QString& text, const QString& title, PlainIcon icon) override {
        QMessageBox box;
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("信息：") : title);
        box.setText(skinpaint::plainLines(text));
        box.setIcon(icon == PlainIcon::Error         ? QMessageBox::Critical
                    : icon == PlainIcon::Information ? QMessageBox::Information
                                                     : QMessageBox::NoIcon);
        QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        // The one button is both default and escape button, so Enter and Escape both close the
        // box.
        box.setEscapeButton(ok);
        box.setWindowModality(Qt::ApplicationModal);
        execDialog(box);
    }

    std::optional<QString> inputText(QWidget* parent, const QString& prompt, const QString& title,
                                     const QString& current) override {
        InputBox box(parent, prompt, title, current);
        // A dialog rejected by ModalLoop::endAll comes back as nullopt too, just like a cancel.
        // Accepting an empty field gives an empty string instead, so callers can tell the two
        // apart.
        if (execDialog(box) != QDialog::Accepted)
            return std::nullopt;
        return box.value();
    }

    QString openFileName(QWidget* parent, const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                            qtFilterFromWindows(filter));
    }

    QString saveFileName(QWidget* parent, const QString& filter) override {
        return askSaveFileName(parent, qtFilterFromWindows(filter));
    }

    int skinMessage(const SkinMessageOptions& options) override {
        return SkinMessageBox::ask(options);
    }

    void balloonTip(QPoint screenPos, const QString& text, int icon) override {
        BalloonTip::showAt(screenPos, text, icon);
    }

    std::optional<quint32> chooseColour(QWidget* parent, quint32 initial) override {
        // Red sits in the lowest byte and blue in the third: 0x00FF8000 means red 0, green 128,
        // blue 255. The top byte is ignored here and is 0 in the result, which is packed in the
        // same order.
        const QColor start(int(initial & 0xFF), int((initial >> 8) & 0xFF),
                           int((initial >> 16) & 0xFF));
        const QColor c = QColorDialog::getColor(start, parent, QStringLiteral("颜色"));
        // QColorDialog reports a cancel as an invalid colour.
        if (!c.isValid())
            return std::nullopt;
        return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
    }
};

Dialogs* replaced = nullptr;

// Windows patterns match without regard to case; the file systems here do
// not, so every pattern is offered in its written, lower and upper case.
QString casePatterns(const QString& patterns) {
    QStringList out;
    for (const QString& raw : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = raw.trimmed();
        if (p.isEmpty())
            continue;
        // The written form comes first and repeats are dropped: "*.jpg;*.PNG" becomes "*.jpg *.JPG
        // *.PNG *.png".
        for (const QString& variant : {p, p.toLower(), p.toUpper()})
            if (!out.contains(variant))
                out << variant;
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

Dialogs& dialogs() {
    if (replaced)
        return *replaced;
    static WidgetDialogs real;
    return real;
}

// Stores the bare pointer without taking ownership, so the object must outlive every use through
// dialogs(); nullptr brings the real widgets back.
void setDialogsForTesting(Dialogs* d) {
    replaced = d;
}

QString qtFilterFromWindows(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Walks label and pattern in pairs, so a trailing label without a pattern is dropped.
    // "A|*.jpg" gives "A (*.jpg *.JPG)"; with an empty label the patterns serve as the label.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i].trimmed();
        const QString patterns = casePatterns(parts[i + 1]);
        if (patterns.isEmpty())
            continue;
        filters << (label.isEmpty() ? patterns : label) + QStringLiteral(" (") + patterns +
                       QLatin1Char(')');
    }
    // A lone label without patterns (or nothing at all) offers every file.
    if (filters.isEmpty())
        return QString();
    return filters.join(QStringLiteral(";;"));
}

} // namespace tamberlo
