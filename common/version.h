#pragma once

#include <QString>

namespace tamberlo {

// The launcher's own version, compared byte for byte with the server's.
inline const QString kOwnVersion = QStringLiteral("v4.0.5");
inline constexpr const char* kOwnVersionBytes = "v4.0.5";

} // namespace tamberlo
