#pragma once

#include "skin/dialogs.h"

#include <QString>

class QWidget;

namespace tamberlo::launcher {

// Native path of tool N of a catalogue: 'a' assistant list, 'b' tool grid,
// 'c' external files.
QString toolPath(char catalogue, int n);

// Tools delivered with the launcher get the launch token as their only
// argument; downloaded tools get none. Both start detached from the
// launcher's current directory; whether they started is not looked at.
void startDeliveredTool(const QString& path);
void startDownloadedTool(const QString& path);

// "无法打开 tool\a05.exe 文件，..." with "现在就下载" (1, default) and "不用了" (0).
SkinMessageOptions toolMissingBox(QWidget* owner, char catalogue, int n);
inline constexpr int kDownloadNow = 1;

// The page the toolbox can be downloaded from by hand, opened only when it
// is a web address.
void openManualDownloadPage();

// A row's notice before its tool is opened or downloaded.
SkinMessageOptions noticeBox(QWidget* owner, const QString& notice);

// A tool file that could not be deleted.
SkinMessageOptions deleteFailedBox(QWidget* owner);

// A site whose address cannot be opened (not an http or https address, even
// percent-encoded): a plain box that says so, with the address's start.
void showSiteNotOpened(const QString& address);
QString siteNotOpenedText(const QString& address);

} // namespace tamberlo::launcher
