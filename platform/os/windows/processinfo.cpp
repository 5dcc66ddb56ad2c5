/*
 * Finds the program's path and names threads through kernel32; the superuser question has a fixed
 * answer here.
 */
#include "platform/os/processinfo.h"

#include <QDir>
#include <vector>
#include <windows.h>

namespace tamberlo::os {

QString executablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0)
            return QString();
        // A result that fits is counted without its terminator, a cut one equals the buffer size:
        // with 260 elements, 259 characters fit, while 260 means doubling to 520 and asking again.
        if (n < buffer.size())
            return QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), int(n)));
        buffer.resize(buffer.size() * 2); // cut short: a longer path
    }
}

bool runsAsSuperuser() {
    return false;
}

void nameThisThread(const char* name) {
    // SetThreadDescription came with Windows 10 1607: looked up, not linked.
    using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    // Looked up once, at the first call; where it is null, threads stay unnamed.
    static const auto describe = reinterpret_cast<Describe>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (describe)
        describe(::GetCurrentThread(), QString::fromUtf8(name).toStdWString().c_str());
}

} // namespace tamberlo::os
