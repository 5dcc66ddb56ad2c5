/*
 * Turns the launch-token check into an exit code, showing the refusal through the dialogs, so it
 * has to run after QApplication exists. Zero is a real exit code here: callers must test whether
 * the optional holds a value.
 */
#include "newsspoof/startup.h"

#include "common/deployment.h"
#include "common/launchtoken.h"
#include "newsspoof/core/startupcheck.h"
#include "newsspoof/core/texts.h"
#include "skin/dialogs.h"

namespace tamberlo::newsspoof {

std::optional<int> checkStartup(int argc, const char* const* argv) {
    switch (startupAction(checkLaunchToken(argc, argv, deployment().launchToken))) {
    case StartupAction::ShowWindow:
        return std::nullopt;
    case StartupAction::RefuseWithMessage:
        dialogs().plainMessage(texts::noArgument, texts::windowTitle, PlainIcon::Error);
        return 0;
    case StartupAction::EndSilently:
        break;
    }
    return 0;
}

} // namespace tamberlo::newsspoof
