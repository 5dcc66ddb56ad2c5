/*
 * Turns the launch-token result into a startup action; a value outside the listed cases ends
 * silently too, just as a wrong token does.
 */
#include "newsspoof/core/startupcheck.h"

namespace tamberlo::newsspoof {

StartupAction startupAction(LaunchCheck check) {
    switch (check) {
    case LaunchCheck::Accepted:
        return StartupAction::ShowWindow;
    case LaunchCheck::NoArgument:
        return StartupAction::RefuseWithMessage;
    case LaunchCheck::WrongToken:
        break;
    }
    return StartupAction::EndSilently;
}

} // namespace tamberlo::newsspoof
