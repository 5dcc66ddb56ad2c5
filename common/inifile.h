#pragma once

#include <QString>

namespace tamberlo {

// Private-profile INI access: section and key names without regard to case,
// blanks around values trimmed, values up to kMaxIniValueBytes bytes (GBK),
// "\r\n" line ends, GBK on disk. Every call reads or writes the file itself;
// nothing is cached.
inline constexpr int kMaxIniValueBytes = 10239;

QString readIniValue(const QString& path, const QString& section, const QString& key,
                     const QString& defaultValue = QString());

// Creates file and section as needed and keeps every other line as it was.
// The file is replaced atomically; on failure the old file stays untouched.
bool writeIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value);

} // namespace tamberlo
