/*
 * Decides what closing the main window does, from a choice read out of configure.ini at each
 * request. The confirmation box reports its tick through a pointer to a local flag of
 * decideCloseRequest(), so that flag must outlive the box.
 */
#include "closerequest.h"

#include "common/inifile.h"
#include "common/rundir.h"
#include "skin/dialogs.h"
#include "skin/skincheckbox.h"

namespace tamberlo::launcher {

namespace {

const QString kSection = QStringLiteral("工具箱设置");
const QString kExitChoice = QStringLiteral("退出工具箱的同时");

QString exitChoice() {
    return readIniValue(runPath(u"\\configure.ini"), kSection, kExitChoice, QStringLiteral("1"));
}

} // namespace

SkinMessageOptions exitConfirmationBox(QWidget* mainWindow, bool* askAgain) {
    SkinMessageOptions o;
    o.owner = mainWindow;
    o.text = QStringLiteral("您确定要退出工具箱吗？");
    o.title = QStringLiteral("Tamberlo");
    o.icon = messageicon::Question;
    o.buttonSet = buttonset::CancelOk;
    o.defaultButton = 1; // "取消", the rightmost
    o.beep = true;
    o.centreOnOwner = false;
    o.ownLook = false;
    // Runs once the box's size is known, since the tick box is placed 35 pixels above the bottom
    // edge.
    o.onLaidOut = [askAgain](QWidget* box, QSize size) {
        auto* check = new SkinCheckBox(QStringLiteral("下次不再询问"), box);
        check->setObjectName(QStringLiteral("askAgainBox"));
        check->setGeometry(8, size.height() - 35, 100, 24);
        check->setChecked(false);
        QObject::connect(check, &SkinCheckBox::toggled, check,
                         [askAgain](bool ticked) { *askAgain = !ticked; });
        check->show();
    };
    return o;
}

CloseOutcome decideCloseRequest(QWidget* mainWindow) {
    bool askAgain = true;
    if (exitChoice() == QStringLiteral("1")) {
        // Only the answer 0 confirms; any other drops the request.
        if (dialogs().skinMessage(exitConfirmationBox(mainWindow, &askAgain)) != 0)
            return CloseOutcome::Stay;
        // Returns directly, because falling through would read back the "3" just stored and hide
        // the window instead of ending.
        if (!askAgain) {
            writeIniValue(runPath(u"\\configure.ini"), kSection, kExitChoice, QStringLiteral("3"));
            return CloseOutcome::End;
        }
    }
    // After a confirmation without the tick the choice is still "1", so this falls through to End.
    if (exitChoice() == QStringLiteral("3"))
        return CloseOutcome::Toggle;
    return CloseOutcome::End;
}

} // namespace tamberlo::launcher
