// Qt's own texts come out in Chinese once the translation is installed.

#include "common/qttranslation.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tamberlo {
namespace {

TEST(QtTranslationTest, QtTextsInChinese) {
    struct Case {
        const char* context;
        const char* source;
        const char* chinese;
    };
    const Case cases[] = {
        {"QLineEdit", "&Copy", "复制"},
        {"QLineEdit", "&Paste", "粘贴"},
        {"QLineEdit", "Select All", "全选"},
        {"QPlatformTheme", "Cancel", "取消"},
    };
    ASSERT_TRUE(installQtChineseTranslation()) << "qt6-translations-l10n (scripts/setup.sh)";
    EXPECT_TRUE(installedQtTranslation().endsWith(QStringLiteral("qtbase_zh_CN.qm")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_TRUE(QCoreApplication::translate(c.context, c.source)
                        .contains(QString::fromUtf8(c.chinese)));
    }
    // A second call installs nothing more.
    EXPECT_TRUE(installQtChineseTranslation());
}

} // namespace
} // namespace tamberlo
