#pragma once

#include <QString>

class QWidget;

namespace tamberlo {

// Shown when a typed save name holds a double quote.
inline const QString kQuoteInSaveName = QStringLiteral("文件名中不能有双引号 \"，请换一个文件名。");

// The save-file dialog with a Qt name filter; empty when cancelled. Qt's
// own dialog reads a typed name that holds a double quote as a list of
// quoted names and would return another name than the one typed: such a
// name is refused with a message and the dialog stays open for another.
QString askSaveFileName(QWidget* parent, const QString& qtFilter);

} // namespace tamberlo
