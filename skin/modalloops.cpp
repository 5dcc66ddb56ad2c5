/*
 * Keeps a process-wide list of running modal loops, filled and emptied by the lifetime of
 * ModalLoop objects. endAll ends the registered ones from the newest back, then rejects the
 * dialogs still visible. execDialog ties a registration to the duration of a QDialog's exec.
 */
#include "modalloops.h"

#include <QApplication>
#include <QDialog>
#include <algorithm>
#include <vector>

namespace tamberlo {

namespace {

std::vector<ModalLoop*>& running() {
    static std::vector<ModalLoop*> loops;
    return loops;
}

// Dialogs on the screen that nobody registered: they run a loop too.
QList<QDialog*> visibleDialogs() {
    QList<QDialog*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            dialogs.append(d);
    return dialogs;
}

} // namespace

ModalLoop::ModalLoop(QWidget* window, std::function<void()> end)
    : window_(window), end_(std::move(end)) {
    running().push_back(this);
}

ModalLoop::~ModalLoop() {
    auto& loops = running();
    loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
}

bool ModalLoop::anyRunning() {
    return !running().empty() || !visibleDialogs().isEmpty();
}

void ModalLoop::endAll() {
    // Copied first: ending a loop may unregister others.
    const std::vector<ModalLoop*> loops = running();
    for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
        const auto& now = running();
        // An earlier end_ may have destroyed this entry, so its address is looked up in the live
        // list before it is dereferenced. An entry whose window is already gone is skipped.
        if (std::find(now.begin(), now.end(), *it) == now.end() || !(*it)->window_)
            continue;
        (*it)->end_();
    }
    for (QDialog* d : visibleDialogs())
        d->reject();
}

int execDialog(QDialog& dialog) {
    // The loop object is declared after the dialog exists and dies on return, so the captured
    // reference stays valid for as long as it is registered.
    ModalLoop loop(&dialog, [&dialog] { dialog.reject(); });
    return dialog.exec();
}

} // namespace tamberlo
