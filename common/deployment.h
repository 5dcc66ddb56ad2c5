#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tamberlo {

// The deployment's fixed values, read from deployment.ini in the run
// directory (or, for programs in a subdirectory, its parent). A missing file
// or key gives the value built in at configure time.
struct Deployment {
    QString updateServer;
    QByteArray launchToken;
    QStringList publisherKeys; // base64 Ed25519 public keys
    QString supportContact1;
    QString supportContact2;
    QString forumAddress;
    QString officialSite;
    QString downloadPage;
    QString downloadPageShort;
    QString addressLookupPage;
    QString webRadioPage;
    QString sidePanelLink;
    QString statusService;
    QString qqShareService;
    QString tencentWeiboShareService;
    QString sinaWeiboShareService;
    QString sinaWeiboAppKey;
    QString anonymousFtpPassword;
};

// Reads the file found for `dir` (dir/deployment.ini, else the parent's).
Deployment loadDeployment(const QString& dir);

// Built-in values only.
Deployment builtInDeployment();

// The process-wide values, loaded once from the run directory on first use.
const Deployment& deployment();
// Tests replace the process-wide values.
void setDeploymentForTesting(const Deployment& d);

} // namespace tamberlo
