#pragma once

class QWidget;

namespace tamberlo::launcher {

// The side panel's browser engine (Qt WebEngine), where the build has one.
// Builds without it (Windows: the engine cannot be built with MinGW) keep
// the panel's placeholder, and a click on it opens the radio page in the
// default browser.
bool browserEngineBuilt();

// Whether the browser can be the program "radiobrowser" with its window held
// inside the panel: only an X11 display lets one program's window live
// inside another's.
bool canHoldBrowserProgram();

// The browser module "radiobrowsermodule", which puts the browser into the
// launcher itself; empty functions when it cannot be loaded.
struct BrowserModule {
    QWidget* (*create)(QWidget* parent) = nullptr;
    void (*setDiscarded)(QWidget* view, bool discarded) = nullptr;
};
const BrowserModule& browserModule();

} // namespace tamberlo::launcher
