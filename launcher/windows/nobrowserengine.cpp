/*
 * Stands in when no browser engine is built: both queries answer false, module empty.
 */
#include "browserengine.h"

namespace tamberlo::launcher {

bool browserEngineBuilt() {
    return false;
}

bool canHoldBrowserProgram() {
    return false;
}

const BrowserModule& browserModule() {
    static const BrowserModule none;
    return none;
}

} // namespace tamberlo::launcher
