/*
 * Accepts a launch only when the first argument has the token's length and bytes; comparing
 * lengths first keeps memcmp() inside both buffers.
 */
#include "launchtoken.h"

#include <cstring>

namespace tamberlo {

LaunchCheck checkLaunchToken(int argc, const char* const* argv, const QByteArray& token) {
    if (argc < 2 || argv == nullptr || argv[1] == nullptr)
        return LaunchCheck::NoArgument;
    const char* arg = argv[1];
    const size_t len = std::strlen(arg);
    if (len != size_t(token.size()) || std::memcmp(arg, token.constData(), len) != 0)
        return LaunchCheck::WrongToken;
    return LaunchCheck::Accepted;
}

} // namespace tamberlo
