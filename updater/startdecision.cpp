/*
 * Turns the launch token check into the updater's start mode: no argument asks for the launcher, a
 * wrong token ends silently, an accepted one runs.
 */
#include "startdecision.h"

#include "common/launchtoken.h"

namespace tamberlo::updater {

UpdaterStart decideUpdaterStart(int argc, const char* const* argv, const QByteArray& launchToken) {
    switch (checkLaunchToken(argc, argv, launchToken)) {
    case LaunchCheck::NoArgument:
        return UpdaterStart::AskForLauncher;
    case LaunchCheck::WrongToken:
        return UpdaterStart::EndSilently;
    case LaunchCheck::Accepted:
        break;
    }
    return UpdaterStart::Run;
}

} // namespace tamberlo::updater
