/*
 * Asks for a save name in a modal file dialog whose accept step turns back a typed name with a
 * double quote in it, and returns the first selected file or an empty string.
 */
#include "skin/savefiledialog.h"

#include "skin/dialogs.h"
#include "skin/modalloops.h"

#include <QFileDialog>
#include <QLineEdit>

namespace tamberlo {
namespace {

class SaveFileDialog : public QFileDialog {
public:
    SaveFileDialog(QWidget* parent, const QString& filter)
        : QFileDialog(parent, QString(), QString(), filter) {
        setAcceptMode(QFileDialog::AcceptSave);
    }

    void accept() override {
        // Only Qt's own dialog has this field; a platform dialog hands over
        // the name as typed.
        const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (typed && typed->text().contains(QLatin1Char('"'))) {
            dialogs().plainMessage(kQuoteInSaveName, QStringLiteral("Tamberlo"), PlainIcon::Error);
            // Returning without the base accept() leaves the dialog running with the typed name
            // still in its field, ready to be corrected.
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

QString askSaveFileName(QWidget* parent, const QString& qtFilter) {
    SaveFileDialog dialog(parent, qtFilter);
    if (execDialog(dialog) != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace tamberlo
