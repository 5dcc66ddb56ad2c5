#pragma once

#include "common/launchtoken.h"

namespace tamberlo::newsspoof {

// What the program does with the result of the launch-token check.
enum class StartupAction {
    ShowWindow,        // the launcher started us
    RefuseWithMessage, // started by hand: say so, then end with 0
    EndSilently,       // some other argument: end with 0, no message
};

StartupAction startupAction(LaunchCheck check);

} // namespace tamberlo::newsspoof
