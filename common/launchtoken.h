#pragma once

#include <QByteArray>

namespace tamberlo {

enum class LaunchCheck { NoArgument, WrongToken, Accepted };

// Compares the first argument with the token byte for byte.
LaunchCheck checkLaunchToken(int argc, const char* const* argv, const QByteArray& token);

} // namespace tamberlo
