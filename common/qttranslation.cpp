/*
 * Installs the first Qt catalogue that loads and records its path in a static string. That string
 * doubles as the success mark: later calls return at once when it is set, while a failed call can
 * be repeated.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tamberlo {

namespace {
QString& installedFile() {
    static QString file;
    return file;
}
} // namespace

bool installQtChineseTranslation() {
    if (!installedFile().isEmpty())
        return true;
    // The application becomes the parent because installTranslator() takes no ownership.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString dirs[] = {QCoreApplication::applicationDirPath() +
                                QStringLiteral("/translations"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& dir : dirs) {
        if (translator->load(QStringLiteral("qtbase_zh_CN"), dir) &&
            QCoreApplication::installTranslator(translator)) {
            installedFile() = translator->filePath();
            return true;
        }
    }
    delete translator;
    return false;
}

QString installedQtTranslation() {
    return installedFile();
}

} // namespace tamberlo
