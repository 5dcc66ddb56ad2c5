#pragma once

class QWidget;

namespace tamberlo {
struct SkinMessageOptions;
}

namespace tamberlo::launcher {

// What a close request to the main window comes to, by the exit choice
// ("退出工具箱的同时" of configure.ini): "1" (or none) asks first, "3" hides or
// shows the window instead, "2" and anything else end the program.
enum class CloseOutcome {
    Stay,   // the request is dropped
    Toggle, // the window is hidden or shown and the program keeps running
    End,    // the window closes and the program ends
};

// Decides a close request, asking with the exit confirmation when the
// choice says so. Confirming with "下次不再询问" ticked stores "3" (hide from
// now on) and still ends this time; a store that fails is not reported.
CloseOutcome decideCloseRequest(QWidget* mainWindow);

// The exit confirmation as it is asked: owned by and drawn with the look of
// the main window, the "下次不再询问" box added once it is laid out.
// `askAgain` is cleared while the box is ticked.
SkinMessageOptions exitConfirmationBox(QWidget* mainWindow, bool* askAgain);

} // namespace tamberlo::launcher
