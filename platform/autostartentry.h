#pragma once

#include <QString>

namespace tamberlo {

// The desktop's autostart entry for the launcher: an XDG desktop entry
// "Tamberlo.desktop" in $XDG_CONFIG_HOME/autostart (~/.config/autostart
// when the variable is unset or not absolute).
QString autostartEntryPath();

// The entry that starts `program` with `workingDirectory` as its current
// directory; both are absolute paths and may hold any character.
QByteArray autostartEntry(const QString& program, const QString& workingDirectory);

// Writes the entry atomically, making the directory when needed; false when
// it could not be written.
bool writeAutostartEntry(const QString& program, const QString& workingDirectory);
// Removes the entry; an entry that is not there is no error.
bool removeAutostartEntry();

// One argument of an Exec line: always quoted, with '"', '`', '$' and '\'
// escaped inside the quotes and '%' doubled, so that no field code or shell
// character of the path takes effect.
QString desktopExecArgument(const QString& argument);
// A value of type string: backslash, newline, tab and carriage return escaped.
QString desktopStringValue(const QString& value);

} // namespace tamberlo
