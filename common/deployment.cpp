/*
 * Builds the deployment values in layers: the built-ins fill a hash, an ini file overwrites
 * entries in it, and fromValues copies the result into the struct. The process-wide object is made
 * on first use under a mutex. Its reference is used after the lock is released, so a replaced
 * object is retired and not freed.
 */
#include "deployment.h"

#include "builtin_deployment.h"
#include "files.h"
#include "rundir.h"

#include <QDir>
#include <QHash>
#include <memory>
#include <mutex>
#include <vector>

namespace tamberlo {
namespace {

using Values = QHash<QString, QString>;

// Keys are lower-cased here, in mergeFile and in fromValues; all three must agree or a lookup
// finds nothing.
Values builtInValues() {
    Values v;
    for (const auto& [key, value] : detail::kBuiltInDeployment)
        v.insert(key.toLower(), value);
    return v;
}

// Reads [deployment] key=value lines of a UTF-8 file over the built-ins.
bool mergeFile(const QString& path, Values& values) {
    if (!fileExists(path))
        return false;
    const QString text = QString::fromUtf8(readWholeFile(path));
    bool inSection = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each section header switches reading on or off, so lines ahead of the first header
            // are skipped too.
            inSection = line.compare(QStringLiteral("[deployment]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first equals sign splits: "SidePanelLink = a?b=c" stores "a?b=c" under
        // "sidepanellink". A line with none, or with nothing before it, is skipped; an empty value
        // still replaces the built-in one.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        values.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    // True means the file exists, even if it set nothing, and that keeps loadDeployment from
    // trying the parent.
    return true;
}

Deployment fromValues(const Values& v) {
    auto get = [&](const char* key) { return v.value(QString::fromLatin1(key).toLower()); };
    Deployment d;
    d.updateServer = get("UpdateServer");
    while (d.updateServer.endsWith(QLatin1Char('/')))
        d.updateServer.chop(1);
    d.launchToken = get("LaunchToken").toUtf8();
    // Blank entries are dropped, so "a, ,b" gives the two keys a and b.
    for (const QString& k : get("Publisher").split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!k.trimmed().isEmpty())
            d.publisherKeys << k.trimmed();
    d.supportContact1 = get("SupportContact1");
    d.supportContact2 = get("SupportContact2");
    d.forumAddress = get("ForumAddress");
    d.officialSite = get("OfficialSite");
    d.downloadPage = get("DownloadPage");
    d.downloadPageShort = get("DownloadPageShort");
    d.addressLookupPage = get("AddressLookupPage");
    d.webRadioPage = get("WebRadioPage");
    d.sidePanelLink = get("SidePanelLink");
    d.statusService = get("StatusService");
    d.qqShareService = get("QQShareService");
    d.tencentWeiboShareService = get("TencentWeiboShareService");
    d.sinaWeiboShareService = get("SinaWeiboShareService");
    d.sinaWeiboAppKey = get("SinaWeiboAppKey");
    d.anonymousFtpPassword = get("AnonymousFtpPassword");
    return d;
}

// Guards the pointer returned by current(), which is to be called only with this held.
std::mutex deploymentMutex;
std::unique_ptr<Deployment>& current() {
    static std::unique_ptr<Deployment> d;
    return d;
}

} // namespace

Deployment builtInDeployment() {
    return fromValues(builtInValues());
}

Deployment loadDeployment(const QString& dir) {
    Values values = builtInValues();
    const QString name = QStringLiteral("deployment.ini");
    if (!mergeFile(QDir(dir).filePath(name), values)) {
        QDir parent(dir);
        if (parent.cdUp())
            mergeFile(parent.filePath(name), values);
    }
    return fromValues(values);
}

const Deployment& deployment() {
    std::lock_guard lock(deploymentMutex);
    // Loading happens under the lock, so two threads asking first cannot both load.
    if (!current())
        current() = std::make_unique<Deployment>(loadDeployment(runDirectory()));
    return *current();
}

void setDeploymentForTesting(const Deployment& d) {
    std::lock_guard lock(deploymentMutex);
    // Keep the old object alive: callers may still hold a reference to it.
    static std::vector<std::unique_ptr<Deployment>> retired;
    // The move leaves the pointer null until the new object is stored; the lock hides that from
    // deployment().
    if (current())
        retired.push_back(std::move(current()));
    current() = std::make_unique<Deployment>(d);
}

} // namespace tamberlo
