#pragma once

#include <QString>
#include <QStringList>

namespace tamberlo {

// Everything the programs hand to the desktop: addresses, documents and
// program starts. Tests install their own implementation to observe calls.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens an address with the desktop's handler; false when not opened.
    virtual bool openAddress(const QString& address) = 0;
    // Opens a local document with its default application.
    virtual bool openDocument(const QString& path) = 0;
    // Starts an executable detached, inheriting the current directory.
    virtual bool startProgram(const QString& path, const QStringList& arguments) = 0;
};

// The process-wide shell; the real desktop one unless a test replaced it.
Shell& shell();
// Replaces the shell (nullptr restores the desktop one). Not owned.
void setShellForTesting(Shell* s);

// An address taken from the server or a file: opened only for http and https,
// percent-encoded as a browser would (common/webaddress.h), at most
// kMaxAddressLength characters.
bool isWebAddress(const QString& address);
bool openWebAddress(const QString& address);

// The messenger chat address composed by the program itself.
QString chatAddress(const QString& account);
bool openChat(const QString& account);

} // namespace tamberlo
