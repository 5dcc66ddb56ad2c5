#include "finishupdate.h"

#include "common/files.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "platform/executablecheck.h"
#include "platform/shell.h"

namespace tamberlo::updater {

bool finishUpdate() {
    const QString temporary = runPath(localfiles::kNewBuildTemp);
    const QString final = runPath(localfiles::kNewBuild);
    if (!executableCheckPasses(temporary))
        return false; // stays under its temporary name
    // A failed rename would leave an older, unchecked file under the final
    // name: start only what was just checked.
    if (!renameFile(temporary, final))
        return false;
    makeExecutable(final);
    shell().startProgram(final, {});
    return true;
}

} // namespace tamberlo::updater
