/*
 * Keeps the tool's user-visible texts in one place as inline constants, so the source files that
 * include them share one object per text. The strings are used as they stand, which means that
 * line breaks, leading blanks and separators inside them are part of the layout or the format.
 */
#pragma once

#include <QString>

// The fixed texts of the news-picture tool.
namespace tamberlo::newsspoof::texts {

inline const QString windowTitle = QStringLiteral("Vellatrix");
inline const QString messageTitle = QStringLiteral("Tamberlo");
inline const QString noArgument = QStringLiteral("禁止手动运行该程序！");

inline const QString designGroup = QStringLiteral("设计区");
inline const QString saveButton = QStringLiteral("保存图片");
inline const QString copyButton = QStringLiteral("复制图片");
inline const QString screenshotButton = QStringLiteral("截屏");
inline const QString exitButton = QStringLiteral("退出");
inline const QString welcome = QStringLiteral("欢迎使用Vellatrix");
inline const QString captionPlaceholder = QStringLiteral("单击此处添加文字");
inline const QString timePlaceholder = QStringLiteral("显示时间");
// CoverLabel drops each "\r" and starts a new paragraph at each "\n", so this text makes seven
// lines there. The blank ones push the wording down, and the leading blanks indent it.
inline const QString coverText =
    QStringLiteral("  \r\n   \r\n  请单击此处添加图片\r\n\r\n   或把图片拖到这里"
                   "\r\n\r\n  即可添加图片、生成！");

inline const QString modeCentre = QStringLiteral("居中");
inline const QString modeStretch = QStringLiteral("拉伸");
inline const QString modeTopLeft = QStringLiteral("左上");

// Description and patterns are separated by "|", not written in QFileDialog's ";;" form. The
// description says *.*, but the patterns list only bmp, jpg and gif.
inline const QString openFilter = QStringLiteral("图片文件(*.*)|*.bmp;*.jpg;*.gif");
inline const QString saveFilter = QStringLiteral("图片文件(*.jpg)|*.jpg");
// Ends with an open bracket, so it is a prefix and not a whole title.
inline const QString titleWithFile = QStringLiteral("Vellatrix  文件名：(");
inline const QString modeHint = QStringLiteral("在图片上按右键可设置图片模式!");
inline const QString unsupportedDrop = QStringLiteral("目前只支持bmp、jpg、gif格式的图片!");

inline const QString captionPrompt = QStringLiteral("输入内容,可以是任意文字");
inline const QString captionBPrompt =
    QStringLiteral("输入内容,可以是任意文字\r\nSkorrin 新闻图片生成器为你制作新闻截图");

inline const QString noPictureToSave = QStringLiteral("请添加图片后再保存!");
inline const QString noPictureToCopy = QStringLiteral("请添加图片后再复制!");
inline const QString saveFailed = QStringLiteral("保存失败! 请检查权限!");
inline const QString saving = QStringLiteral("正在保存图片, 请稍后...");
inline const QString copying = QStringLiteral("正在复制图片,请稍后......");
inline const QString notAvailable = QStringLiteral("本功能未开放!");
inline const QString notAvailableTitle = QStringLiteral("提示");

} // namespace tamberlo::newsspoof::texts
