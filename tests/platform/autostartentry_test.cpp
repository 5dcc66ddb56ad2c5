// The desktop autostart entry: where it goes, and an Exec line that starts
// the launcher from run directories with awkward names. Checked by reading
// the written file back by the Desktop Entry rules (string escapes, then
// field codes, then quoting), not by comparing with the writer's output.

#include "platform/autostartentry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace tamberlo {
namespace {

// The value of a key of type string: \s \n \t \r \\ unescaped.
QString unescapeString(const QString& v) {
    QString out;
    for (int i = 0; i < v.size(); ++i) {
        if (v[i] != u'\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        const QChar n = v[++i];
        out += n == u's'   ? QChar(u' ')
               : n == u'n' ? QChar(u'\n')
               : n == u't' ? QChar(u'\t')
               : n == u'r' ? QChar(u'\r')
                           : n;
    }
    return out;
}

// An Exec value to its arguments; nullopt when it breaks a rule (a field
// code other than %%, an unterminated quote, a bad escape inside quotes, a
// reserved character outside quotes).
std::optional<QStringList> execArguments(const QString& value) {
    QString expanded;
    const QString line = unescapeString(value);
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] != u'%') {
            expanded += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == u'%') {
            expanded += u'%';
            ++i;
            continue;
        }
        return std::nullopt; // a field code would be replaced by the desktop
    }
    QStringList args;
    QString current;
    bool inArg = false;
    const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    for (int i = 0; i < expanded.size(); ++i) {
        const QChar c = expanded[i];
        if (c == u' ') {
            if (inArg)
                args << current;
            current.clear();
            inArg = false;
        } else if (c == u'"') {
            inArg = true;
            for (++i;; ++i) {
                if (i >= expanded.size())
                    return std::nullopt;
                const QChar q = expanded[i];
                if (q == u'"')
                    break;
                if (q == u'\\') {
                    if (i + 1 >= expanded.size())
                        return std::nullopt;
                    const QChar e = expanded[++i];
                    if (e != u'"' && e != u'`' && e != u'$' && e != u'\\')
                        return std::nullopt;
                    current += e;
                } else if (q == u'`' || q == u'$') {
                    return std::nullopt; // must be escaped inside quotes
                } else {
                    current += q;
                }
            }
        } else if (reserved.contains(c)) {
            return std::nullopt;
        } else {
            inArg = true;
            current += c;
        }
    }
    if (inArg)
        args << current;
    return args;
}

QString key(const QByteArray& file, const QString& name) {
    for (const QString& line : QString::fromUtf8(file).split(u'\n'))
        if (line.startsWith(name + u'='))
            return line.mid(name.size() + 1);
    return QStringLiteral("<missing>");
}

class AutostartEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", oldConfig); }
    QString entryFile() const {
        return config.path() + QStringLiteral("/autostart/Tamberlo.desktop");
    }

    QTemporaryDir config;
    QByteArray oldConfig;
};

TEST_F(AutostartEntryTest, ExecStartsTheLauncherFromAwkwardRunDirectories) {
    const QString dirs[] = {
        QStringLiteral("/opt/tamberlo"),
        QStringLiteral("/home/u/my apps"),
        QStringLiteral("/home/u/\"quoted\" dir"),
        QStringLiteral("/home/u/back\\slash"),
        QStringLiteral("/home/u/100%"),
        QStringLiteral("/home/u/%f %U %%"),
        QStringLiteral("/home/u/$HOME and `id`"),
        QStringLiteral("/home/u/it's (a) dir; & | * ? # ~ < >"),
        QStringLiteral("/home/u/工具箱 目录"),
        QStringLiteral("/home/u/tab\there"),
        QStringLiteral("/home/u/line\nbreak"),
        QStringLiteral("/home/u/trailing\\"),
    };
    for (const QString& dir : dirs) {
        SCOPED_TRACE(dir.toStdString());
        const QString program = dir + QStringLiteral("/Norvask.exe");
        ASSERT_TRUE(writeAutostartEntry(program, dir));
        QFile f(entryFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();

        EXPECT_TRUE(bytes.startsWith("[Desktop Entry]\n"));
        EXPECT_EQ(key(bytes, QStringLiteral("Type")), QStringLiteral("Application"));
        EXPECT_EQ(key(bytes, QStringLiteral("Name")), QStringLiteral("Tamberlo"));
        // Every value stays on its own line.
        EXPECT_EQ(bytes.count('\n'), 6);
        EXPECT_EQ(execArguments(key(bytes, QStringLiteral("Exec"))), QStringList{program});
        EXPECT_EQ(unescapeString(key(bytes, QStringLiteral("Path"))), dir);
    }
}

TEST_F(AutostartEntryTest, WrittenWithItsDirectoryAndRemovedWithoutComplaint) {
    ASSERT_FALSE(QDir(config.path() + QStringLiteral("/autostart")).exists());
    EXPECT_EQ(autostartEntryPath(), entryFile());
    EXPECT_TRUE(writeAutostartEntry(QStringLiteral("/a/Norvask.exe"), QStringLiteral("/a")));
    EXPECT_TRUE(QFile::exists(entryFile()));
    // Written again over itself, as "确定" does each time.
    EXPECT_TRUE(writeAutostartEntry(QStringLiteral("/b/Norvask.exe"), QStringLiteral("/b")));
    EXPECT_TRUE(QFile(entryFile()).open(QIODevice::ReadOnly));
    EXPECT_TRUE(removeAutostartEntry());
    EXPECT_FALSE(QFile::exists(entryFile()));
    EXPECT_TRUE(removeAutostartEntry()); // already gone: no error
}

TEST_F(AutostartEntryTest, ConfigHomeFallsBackToTheHomeDirectory) {
    const struct {
        const char* value;
        bool fromVariable;
    } cases[] = {{"", false}, {"relative/config", false}, {"/abs/config", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        qputenv("XDG_CONFIG_HOME", c.value);
        const QString expected = (c.fromVariable ? QString::fromUtf8(c.value)
                                                 : QDir::homePath() + QStringLiteral("/.config")) +
                                 QStringLiteral("/autostart/Tamberlo.desktop");
        EXPECT_EQ(autostartEntryPath(), expected);
    }
}

TEST(DesktopEntryReading, ReaderRefusesWhatADesktopWouldMisread) {
    // The reader above must itself tell good lines from bad ones.
    EXPECT_EQ(execArguments(QStringLiteral("\"/a b/c\"")), QStringList{"/a b/c"});
    EXPECT_EQ(execArguments(QStringLiteral("/a b")), (QStringList{"/a", "b"}));
    EXPECT_EQ(execArguments(QStringLiteral("\"/a%f\"")), std::nullopt);
    EXPECT_EQ(execArguments(QStringLiteral("\"/a$b\"")), std::nullopt);
    EXPECT_EQ(execArguments(QStringLiteral("/a\\\\\"b")), std::nullopt);
    EXPECT_EQ(execArguments(QStringLiteral("\"/a")), std::nullopt);
}

} // namespace
} // namespace tamberlo
