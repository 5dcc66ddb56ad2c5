/*
 * Gives a test a run directory of its own and points the process-wide settings at it. Those
 * settings are the run directory override, the deployment and, on request, the working directory;
 * the destructor resets all three, so only one such object should live at a time.
 */
#include "temprundir.h"

#include "common/deployment.h"
#include "common/rundir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tamberlo::test {

TempRunDir::TempRunDir() {
    setRunDirectoryOverride(dir_.path());
}

TempRunDir::~TempRunDir() {
    // Runs before dir_ is destroyed, so the process is not left standing in a deleted directory.
    if (!previousCurrent_.isEmpty())
        QDir::setCurrent(previousCurrent_);
    setRunDirectoryOverride(QString());
    setDeploymentForTesting(builtInDeployment());
}

QString TempRunDir::file(const QString& relative) const {
    return QDir(dir_.path()).filePath(relative);
}

void TempRunDir::makeCurrent() {
    // Only the first call remembers the old directory; a second would otherwise store the
    // temporary one.
    if (previousCurrent_.isEmpty())
        previousCurrent_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
}

bool TempRunDir::writeBytes(const QString& relative, const QByteArray& bytes) const {
    const QString p = file(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool TempRunDir::installBrowser() const {
    const QDir built(qEnvironmentVariable("TAMBERLO_BUILD_DIR") + QStringLiteral("/rundir"));
    bool ok = true;
    // The existence check is needed because a symbolic link to a missing target can still be
    // created. With ok last, the second link is tried even after the first failed.
    for (const QString& name :
         {QStringLiteral("radiobrowser"), QStringLiteral("libradiobrowsermodule.so")})
        ok = QFileInfo::exists(built.filePath(name)) &&
             QFile::link(built.filePath(name), file(name)) && ok;
    return ok;
}

void TempRunDir::writeDeployment(const QString& updateServer, const QString& extraLines) {
    // extraLines land in the [deployment] section unless they open another.
    QString ini = QStringLiteral("[deployment]\nUpdateServer=%1\n").arg(updateServer) + extraLines;
    writeBytes(QStringLiteral("deployment.ini"), ini.toUtf8());
    setDeploymentForTesting(loadDeployment(dir_.path()));
}

} // namespace tamberlo::test
