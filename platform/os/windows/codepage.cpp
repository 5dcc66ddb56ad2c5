#include "platform/os/codepage.h"

#include <windows.h>

namespace tamberlo::os {
namespace {

// Windows' own number of the GBK code page, which every Windows converts
// whatever its system code page is (Qt has no ICU here).
constexpr UINT kGbk = 936;

} // namespace

QString decodeGbk(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return QString();
    const int length =
        ::MultiByteToWideChar(kGbk, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    QString text(length, Qt::Uninitialized);
    ::MultiByteToWideChar(kGbk, 0, bytes.constData(), int(bytes.size()),
                          reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
}

QByteArray encodeGbk(const QString& text) {
    if (text.isEmpty())
        return QByteArray();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length =
        ::WideCharToMultiByte(kGbk, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    ::WideCharToMultiByte(kGbk, 0, wide, int(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

} // namespace tamberlo::os
