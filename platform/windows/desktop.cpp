#include "platform/desktop.h"

#include "platform/commandline.h"

#include <QDir>
#include <string>
#include <windows.h>
// After windows.h:
#include <shellapi.h>

namespace tamberlo::desktop {
namespace {

// The shell's open action: web addresses go to the default browser,
// "tencent://" addresses to the messenger that registered the scheme,
// documents to their application. Values above 32 mean success.
bool shellOpen(const std::wstring& what) {
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", what.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

} // namespace

bool openAddress(const QString& address) {
    return shellOpen(address.toStdWString());
}

bool openDocument(const QString& path) {
    return shellOpen(QDir::toNativeSeparators(path).toStdWString());
}

bool startDetached(const QString& program, const QStringList& arguments) {
    const std::wstring application = QDir::toNativeSeparators(program).toStdWString();
    // CreateProcessW may write into the command line it is given.
    std::wstring line = windowsCommandLine(program, arguments).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // A process of its own: no console of ours, no handles inherited, and
    // nothing of ours waits for it.
    if (!::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE,
                          CREATE_UNICODE_ENVIRONMENT | DETACHED_PROCESS, nullptr, nullptr, &startup,
                          &info))
        return false;
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    return true;
}

} // namespace tamberlo::desktop
