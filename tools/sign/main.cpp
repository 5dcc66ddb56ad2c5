// tamberlo-sign: keys and signature blocks for the programs a deployment accepts.
//
//   tamberlo-sign keygen SECRET_KEY_FILE
//   tamberlo-sign sign SECRET_KEY_FILE FILE
//   tamberlo-sign verify PUBLIC_KEYS FILE

#include "platform/signatureblock.h"

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sig = tamberlo::signature;

namespace {

// Returns 2, while a failed command returns 1, so a script can tell a wrong call from a failed
// signature.
int usage() {
    std::fputs("usage: tamberlo-sign keygen SECRET_KEY_FILE\n"
               "       tamberlo-sign sign SECRET_KEY_FILE FILE\n"
               "       tamberlo-sign verify PUBLIC_KEYS FILE\n"
               "PUBLIC_KEYS: comma-separated base64 keys, as in deployment.ini\n",
               stderr);
    return 2;
}

// The text goes in as an argument of "%s", never as the format itself, so a percent sign in a file
// name prints as it stands.
void say(FILE* to, const QString& line) {
    std::fprintf(to, "%s\n", line.toLocal8Bit().constData());
}

int keygen(const char* path) {
    // Never overwrites a key; 0600 whatever the umask.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        say(stderr,
            QStringLiteral("cannot create %1: %2")
                .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }
    // The key pair is made only once the file exists, so a path that cannot be created ends the
    // command before there is a secret to lose.
    sig::KeyPair pair = sig::generateKeyPair();
    QByteArray text = sig::encodeSecretKeyFile(pair.secretKey);
    // The chain stops at the first failure, and a short write counts as one. With fsync in it, the
    // public key is printed only after the secret has been flushed to the file.
    const bool written =
        ::fchmod(fd, 0600) == 0 &&
        ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    // Both copies of the secret are wiped before the result is looked at, so the failure path
    // clears them too. The public half stays for the output below.
    sodium_memzero(pair.secretKey.data(), pair.secretKey.size());
    sodium_memzero(text.data(), size_t(text.size()));
    // O_EXCL means this call created the file, so removing it cannot cost an older key. A leftover
    // would also block the next keygen on the same path.
    if (!written) {
        ::unlink(path);
        say(stderr, QStringLiteral("cannot write %1").arg(QString::fromLocal8Bit(path)));
        return 1;
    }
    say(stdout,
        QStringLiteral("secret key written to %1 (mode 0600); keep it out of every repository")
            .arg(QString::fromLocal8Bit(path)));
    say(stdout, QStringLiteral("key id %1; public key for deployment.ini Publisher=:")
                    .arg(sig::keyIdText(sig::keyIdOf(pair.publicKey))));
    say(stdout, sig::encodePublicKey(pair.publicKey));
    return 0;
}

int sign(const char* keyPath, const char* filePath) {
    QFile keyFile(QString::fromLocal8Bit(keyPath));
    if (!keyFile.open(QIODevice::ReadOnly)) {
        say(stderr, QStringLiteral("cannot read %1").arg(keyFile.fileName()));
        return 1;
    }
    QByteArray text = keyFile.readAll();
    std::optional<sig::SecretKey> secret = sig::decodeSecretKeyFile(text);
    // Wiped before the check, so the text of a rejected file is cleared as well.
    sodium_memzero(text.data(), size_t(text.size()));
    if (!secret) {
        say(stderr, QStringLiteral("%1 is not a tamberlo-sign secret key").arg(keyFile.fileName()));
        return 1;
    }
    QString error;
    const bool ok = sig::signFile(QString::fromLocal8Bit(filePath), *secret, &error);
    // The id is derived from the secret key, so it must be taken before the wipe on the next line.
    const sig::KeyId id = sig::keyIdOf(sig::publicKeyOf(*secret));
    sodium_memzero(secret->data(), secret->size());
    if (!ok) {
        say(stderr, error);
        return 1;
    }
    say(stdout, QStringLiteral("signed %1 with key %2")
                    .arg(QString::fromLocal8Bit(filePath), sig::keyIdText(id)));
    return 0;
}

int verify(const char* keys, const char* filePath) {
    // The whole argument goes in as one list element, commas included; nothing is split here.
    const QStringList list{QString::fromLocal8Bit(keys)};
    const tamberlo::SignatureResult r =
        sig::verifyFile(QString::fromLocal8Bit(filePath), sig::decodePublicKeys(list));
    say(stdout, QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(filePath), r.reason));
    return r.ok() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // libsodium must be initialised before its other functions are used. It returns 1 when that
    // was already done, so only a negative value is a failure.
    if (sodium_init() < 0) {
        std::fputs("libsodium cannot start\n", stderr);
        return 1;
    }
    // argc counts the program name, so "keygen FILE" gives 3 and "sign KEY FILE" gives 4. Without
    // arguments the command is empty, matches nothing and ends in the usage text.
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (command == "keygen" && argc == 3)
        return keygen(argv[2]);
    if (command == "sign" && argc == 4)
        return sign(argv[2], argv[3]);
    if (command == "verify" && argc == 4)
        return verify(argv[2], argv[3]);
    return usage();
}
