#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QDialog;

namespace tamberlo {

// The windows whose own message loop is running at this moment: modal
// windows and message boxes, innermost last. Such a window is held by the
// code that runs its loop, often on the stack under its owner; a program that
// ends has to end these loops first and let the stack unwind before it
// destroys the owners, or the windows would be deleted twice.
class ModalLoop {
public:
    // Registers `window` for the lifetime of this object with what ends its
    // loop (it must return from the loop soon after, without asking).
    ModalLoop(QWidget* window, std::function<void()> end);
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Whether any loop of a modal window (or any visible dialog) is running.
    static bool anyRunning();
    // Ends every registered loop, innermost first, and rejects any other
    // dialog on the screen (a file dialog of the system's).
    static void endAll();

private:
    QPointer<QWidget> window_;
    std::function<void()> end_;
};

// QDialog::exec() with its loop registered.
int execDialog(QDialog& dialog);

} // namespace tamberlo
