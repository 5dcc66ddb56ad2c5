#pragma once

#include <optional>

namespace tamberlo::newsspoof {

// The launch-token check at start: the exit code when the program must end
// here (after the message for a start by hand), nothing when the window may
// be shown.
std::optional<int> checkStartup(int argc, const char* const* argv);

} // namespace tamberlo::newsspoof
