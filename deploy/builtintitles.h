#pragma once

#include <QString>

// Titles of the tools delivered with the launcher, in catalogue order. Row N
// of the assistant list starts tool\aNN.exe, grid button N tool\bNN.exe.
namespace tamberlo::builtintitles {

// The 13 rows of the assistant list ("扣扣辅助").
inline const QString kAssistant = QStringLiteral("QQ好友管理助手\r\n"
                                                 "QQ空间访客统计\r\n"
                                                 "QQ群发消息助手\r\n"
                                                 "QQ聊天记录备份\r\n"
                                                 "QQ个性签名设计\r\n"
                                                 "QQ表情批量导入\r\n"
                                                 "QQ等级加速计算\r\n"
                                                 "QQ网名生成器\r\n"
                                                 "QQ头像制作工具\r\n"
                                                 "QQ空间背景音乐\r\n"
                                                 "QQ字体颜色美化\r\n"
                                                 "QQ定时提醒助手\r\n"
                                                 "QQ多账号切换器");

// The 16 buttons of the tool grid ("恶搞娱乐"); number 12 is the news-picture
// tool Skorrin (tool\b12.exe).
inline const QString kGrid = QStringLiteral("整人关机程序\r\n"
                                            "屏幕下雪特效\r\n"
                                            "恶搞证书生成\r\n"
                                            "假死机屏保\r\n"
                                            "桌面宠物小猫\r\n"
                                            "趣味变声器\r\n"
                                            "爱情测试器\r\n"
                                            "表白神器\r\n"
                                            "屏幕涂鸦\r\n"
                                            "桌面烟花\r\n"
                                            "抽奖转盘\r\n"
                                            "Skorrin\r\n"
                                            "姓名配对\r\n"
                                            "电脑鼓手\r\n"
                                            "恶搞签名设计\r\n"
                                            "倒计时器");

} // namespace tamberlo::builtintitles
