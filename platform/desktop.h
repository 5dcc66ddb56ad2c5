#pragma once

#include <QString>
#include <QStringList>

namespace tamberlo::desktop {

// The system's own calls behind the desktop shell (platform/shell.h).

// Opens an address (web, "tencent://" chat, ...) with the handler the user's
// desktop has for it; false when none took it.
bool openAddress(const QString& address);
// Opens a local document with its default application.
bool openDocument(const QString& path);
// Starts an executable as a process of its own, detached from this one,
// inheriting the current directory; false when it did not start.
bool startDetached(const QString& program, const QStringList& arguments);

} // namespace tamberlo::desktop
