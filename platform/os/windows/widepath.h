#pragma once

#include <QDir>
#include <QString>
#include <string>

namespace tamberlo::os {

// A path as the wide-character Windows calls take it, with backslashes.
inline std::wstring widePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace tamberlo::os
