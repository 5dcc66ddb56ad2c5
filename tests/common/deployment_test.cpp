/*
 * Checks where deployment values come from: the built-in ones stand in when no deployment.ini is
 * found, a file's [deployment] section overrides single keys, and the given directory is searched
 * before its parent. Each test builds its own temporary tree, so no test sees the files of
 * another.
 */
#include "common/deployment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Deployment, MissingFileGivesBuiltInValues) {
    QTemporaryDir dir;
    // Neither this directory, which is never created, nor its parent holds a deployment.ini, so
    // both lookups come up empty.
    const Deployment d = loadDeployment(dir.path() + "/tool");
    const Deployment b = builtInDeployment();
    EXPECT_EQ(d.updateServer, b.updateServer);
    EXPECT_EQ(d.launchToken, b.launchToken);
    EXPECT_FALSE(b.updateServer.isEmpty());
    EXPECT_FALSE(b.launchToken.isEmpty());
    EXPECT_FALSE(b.anonymousFtpPassword.isEmpty());
}

TEST(Deployment, FileOverridesKeysAndToolsLookInTheParent) {
    QTemporaryDir dir;
    // Asks for tolerant parsing: key case is ignored, blanks around a value go, and "AAAA, BBBB ,"
    // gives two keys because the empty last entry is dropped.
    write(dir.path() + "/deployment.ini",
          "; deployment\n[deployment]\nUpdateServer = http://10.0.0.9:81/ \nlaunchtoken=abc\n"
          "Publisher=AAAA, BBBB ,\nForumAddress=\n[other]\nSupportContact1=1\n");
    QDir().mkpath(dir.path() + "/tool");
    for (const QString& where : {dir.path(), dir.path() + "/tool"}) {
        const Deployment d = loadDeployment(where);
        EXPECT_EQ(d.updateServer, QStringLiteral("http://10.0.0.9:81")) << where.toStdString();
        EXPECT_EQ(d.launchToken, QByteArray("abc"));
        EXPECT_EQ(d.publisherKeys, (QStringList{"AAAA", "BBBB"}));
        EXPECT_EQ(d.forumAddress, QString()); // an empty value is a value
        EXPECT_EQ(d.supportContact1, builtInDeployment().supportContact1); // other section
    }
}

TEST(Deployment, OwnDirectoryWinsOverTheParent) {
    QTemporaryDir dir;
    write(dir.path() + "/deployment.ini", "[deployment]\nLaunchToken=parent\n");
    write(dir.path() + "/tool/deployment.ini", "[deployment]\nLaunchToken=own\n");
    EXPECT_EQ(loadDeployment(dir.path() + "/tool").launchToken, QByteArray("own"));
}

} // namespace
