/*
 * Holds what the catalogue needs around opening a tool: its path, the start itself and the message
 * boxes. The functions that return SkinMessageOptions only fill in a common base; showing the box
 * and acting on its answer is the caller's part. The start and open functions act at once.
 */
#include "toolstarts.h"

#include "common/deployment.h"
#include "common/inifile.h"
#include "common/longlines.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "common/toolfiles.h"
#include "common/updateinfo.h"
#include "launcher/catalogue/cataloguelists.h"
#include "platform/shell.h"

namespace tamberlo::launcher {

namespace {

const QString kTitle = QStringLiteral("Tamberlo");

// The launcher's boxes of the catalogue: owned by the main window, in its
// current skin, centred on the screen, with the icon's sound.
SkinMessageOptions catalogueBox(QWidget* owner, const QString& text, int icon) {
    SkinMessageOptions box;
    box.owner = owner;
    box.text = text;
    box.title = kTitle;
    box.icon = icon;
    box.buttonSet = buttonset::OK;
    // Counted from the right, so a box that replaces the buttons has its first entry as default.
    box.defaultButton = 1;
    box.beep = true;
    box.centreOnOwner = false;
    box.ownLook = false;
    return box;
}

} // namespace

QString toolPath(char catalogue, int n) {
    return runPath(toolFileName(catalogue, n));
}

void startDeliveredTool(const QString& path) {
    shell().startProgram(path, {QString::fromUtf8(deployment().launchToken)});
}

void startDownloadedTool(const QString& path) {
    shell().startProgram(path, {});
}

SkinMessageOptions toolMissingBox(QWidget* owner, char catalogue, int n) {
    // The file name is put together here for display and not taken from toolPath(), so a change to
    // the naming has to be made in both places.
    SkinMessageOptions box = catalogueBox(
        owner,
        QStringLiteral("无法打开 tool\\") + QLatin1Char(catalogue) + toolNumberText(n) +
            QStringLiteral(".exe 文件，\r\n可能被恶意删除！建议重新下载工具箱"),
        messageicon::Question);
    // From the right: the default answer first.
    box.buttons = {{QStringLiteral("现在就下载"), kDownloadNow}, {QStringLiteral("不用了"), 0}};
    return box;
}

void openManualDownloadPage() {
    // Read from the local copy of the update information at each call, not kept.
    openWebAddress(readIniValue(runPath(localfiles::kUpdateInfoCopy), updateinfo::kVersionSection,
                                updateinfo::kManualDownload));
}

SkinMessageOptions noticeBox(QWidget* owner, const QString& notice) {
    return catalogueBox(owner, noticeText(notice), messageicon::Warning);
}

SkinMessageOptions deleteFailedBox(QWidget* owner) {
    return catalogueBox(owner, QStringLiteral("文件删除失败！请检查该文件是否正在运行中！"),
                        messageicon::Error);
}

QString siteNotOpenedText(const QString& address) {
    // The box shows the address's start on lines of its own.
    constexpr qsizetype kShown = 200;
    QString shown = address.trimmed().left(kShown);
    // Line breaks and tabs count as spaces too; left in, they would break the shown address at odd
    // places.
    for (QChar& c : shown)
        if (c.isSpace())
            c = u' ';
    // Tested on the whole address, as `shown` is already cut: 200 characters get no dots, 201 do.
    // They are added before the line breaking, which thus counts them.
    if (address.trimmed().size() > kShown)
        shown += QStringLiteral("……");
    return QStringLiteral("无法打开该网站的地址：\r\n") + breakLongLines(shown, 60);
}

void showSiteNotOpened(const QString& address) {
    dialogs().plainMessage(siteNotOpenedText(address), kTitle, PlainIcon::Error);
}

} // namespace tamberlo::launcher
