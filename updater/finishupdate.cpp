#include "finishupdate.h"

#include "common/files.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "platform/executablecheck.h"
#include "platform/shell.h"

namespace tamberlo::updater {

FinishOutcome finishUpdate() {
    const QString temporary = runPath(localfiles::kNewBuildTemp);
    const QString final = runPath(localfiles::kNewBuild);
    if (!fileExists(temporary))
        return FinishOutcome::NothingThere;
    if (!executableCheckPasses(temporary))
        return FinishOutcome::CheckFailed; // stays under its temporary name
    // A failed rename would leave an older, unchecked file under the final
    // name: start only what was just checked.
    if (!renameFile(temporary, final))
        return FinishOutcome::RenameFailed;
    makeExecutable(final);
    shell().startProgram(final, {});
    return FinishOutcome::Started;
}

} // namespace tamberlo::updater
