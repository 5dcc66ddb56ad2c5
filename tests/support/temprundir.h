#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tamberlo::test {

// A temporary run directory: the run directory points at it for the test's
// lifetime, and a deployment.ini can be written into it.
class TempRunDir {
public:
    TempRunDir();
    ~TempRunDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const;
    // Writes deployment.ini with the given update server (other keys default)
    // and makes it the process-wide deployment.
    void writeDeployment(const QString& updateServer, const QString& extraLines = QString());
    bool writeBytes(const QString& relative, const QByteArray& bytes) const;
    // Puts the build's side-panel browser (the program "radiobrowser" and its
    // module) into the directory as links, as an installed run directory has
    // them beside the launcher.
    bool installBrowser() const;
    // Makes the directory the process's current one (the launcher reads its
    // pictures relative to it) until this object goes.
    void makeCurrent();

private:
    QTemporaryDir dir_;
    QString previousCurrent_;
};

} // namespace tamberlo::test
