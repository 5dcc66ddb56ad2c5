// Downloads over FTP: the login and transfer-type members of the task settings.
#include "common/deployment.h"
#include "platform/downloadmanager.h"

#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Returns a listening socket that the caller must close, and stores its port in *port.
int listenLoopback(int* port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Zeroed, so sin_port is 0 and the kernel picks a free port. That is why getsockname() has to
    // read the address back before the port is known.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(s, 4);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return s;
}

// send() may take only part of the data, so the loop advances until all of it is gone. If the
// client has left, MSG_NOSIGNAL turns the signal that would end the test process into an error,
// and the rest is dropped.
void sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

// A one-file FTP server in passive mode that records the commands it gets.
class MiniFtpServer {
public:
    MiniFtpServer(std::string name, QByteArray body)
        : name_(std::move(name)), body_(std::move(body)) {
        // The socket must exist before the thread starts, because serve() uses listener_ at once
        // and url() needs the port.
        listener_ = listenLoopback(&port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~MiniFtpServer() {
        ::shutdown(listener_, SHUT_RDWR);
        // The shutdown above makes the blocked accept() fail, which ends serve(). The descriptor
        // is closed only after the join, so the thread can't use a number that has been given out
        // again.
        thread_.join();
        ::close(listener_);
    }
    QString url() const {
        return QStringLiteral("ftp://127.0.0.1:%1/%2")
            .arg(port_)
            .arg(QString::fromStdString(name_));
    }
    std::vector<std::string> commands() const {
        // Returns a copy made under the lock, since the server thread may still be appending.
        std::lock_guard lock(mutex_);
        return commands_;
    }

private:
    void reply(int fd, const std::string& line) {
        sendAll(fd, (line + "\r\n").data(), line.size() + 2);
    }

    // Handles one control connection at a time, until accept() fails.
    void serve() {
        for (;;) {
            const int control = ::accept(listener_, nullptr, nullptr);
            if (control < 0)
                return;
            session(control);
            ::close(control);
        }
    }

    void session(int control) {
        reply(control, "220 ready");
        // Holds received bytes that don't yet form a full line. One recv() may bring half a
        // command or several, so lines are cut at CRLF and the remainder waits for the next round.
        std::string buffer;
        int dataListener = -1;
        char chunk[512];
        for (;;) {
            const size_t eol = buffer.find("\r\n");
            if (eol == std::string::npos) {
                const ssize_t n = ::recv(control, chunk, sizeof chunk, 0);
                if (n <= 0)
                    break;
                buffer.append(chunk, size_t(n));
                continue;
            }
            const std::string line = buffer.substr(0, eol);
            buffer.erase(0, eol + 2);
            {
                std::lock_guard lock(mutex_);
                commands_.push_back(line);
            }
            // Without a space find() gives npos and the whole line is the verb: "TYPE I" gives
            // "TYPE", "PWD" stays "PWD".
            const std::string verb = line.substr(0, line.find(' '));
            if (verb == "USER")
                reply(control, "331 password please");
            else if (verb == "PASS")
                reply(control, "230 logged in");
            else if (verb == "PWD")
                reply(control, "257 \"/\"");
            else if (verb == "TYPE")
                reply(control, "200 type set");
            else if (verb == "SIZE")
                reply(control, "213 " + std::to_string(body_.size()));
            else if (verb == "EPSV") {
                int dataPort = 0;
                dataListener = listenLoopback(&dataPort);
                // The data socket is already listening when its port is announced, so the client
                // may connect at once and wait in the queue until RETR accepts it.
                reply(control,
                      "229 Entering Extended Passive Mode (|||" + std::to_string(dataPort) + "|)");
            } else if (verb == "RETR" && dataListener >= 0 && line.substr(5) == name_) {
                reply(control, "150 sending");
                // Blocks until the client has opened the data connection. Closing that connection
                // after the body marks the end of the file, and only then does 226 confirm the
                // transfer.
                const int data = ::accept(dataListener, nullptr, nullptr);
                sendAll(data, body_.constData(), size_t(body_.size()));
                ::close(data);
                ::close(dataListener);
                // Each transfer needs its own EPSV; a RETR without one falls through to the 502
                // reply.
                dataListener = -1;
                reply(control, "226 done");
            } else if (verb == "QUIT") {
                reply(control, "221 bye");
                break;
            } else
                reply(control, "502 not here");
        }
        // Reached with an open socket when the client asked for a port but left without fetching.
        if (dataListener >= 0)
            ::close(dataListener);
    }

    std::string name_;
    QByteArray body_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    // Guards commands_ alone. The name and body are set before the thread starts and not changed
    // afterwards.
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
};

// The file name matters as well as the transfer type: with type 3 its extension decides, so
// tool.exe goes as image and readme.txt as text.
struct FtpCase {
    const char* name;
    std::string file;
    int transferType;
    const char* expectedType;
};

class FtpDownload : public ::testing::TestWithParam<FtpCase> {};

TEST_P(FtpDownload, LogsInWithTheSettingsAndUsesTheTransferType) {
    const FtpCase& c = GetParam();
    // Text mode turns the server's CRLF line ends into local ones; image mode
    // keeps every byte.
    const bool text = *c.expectedType == 'A';
    QByteArray body;
    QByteArray expected;
    for (int i = 0; i < 20'000; ++i) {
        // The bytes 0x01 and 0xff show that text mode changes line ends and nothing else. The
        // 20,000 lines make 288,890 bytes on the server and 268,890 locally in text mode, one less
        // per line.
        const QByteArray line = "line " + QByteArray::number(i) + " \x01\xff";
        body += line + "\r\n";
        expected += line + (text ? "\n" : "\r\n");
    }
    MiniFtpServer server(c.file, body);
    QTemporaryDir dir;

    tamberlo::Deployment d = tamberlo::builtInDeployment();
    d.anonymousFtpPassword = QStringLiteral("visitor@tamberlo.test");
    tamberlo::setDeploymentForTesting(d);
    // The defaults must be taken while the test deployment is installed, as that is how its
    // password gets into the settings. The built-in one can return right after.
    tamberlo::TaskSettings s = tamberlo::TaskSettings::withDefaults();
    tamberlo::setDeploymentForTesting(tamberlo::builtInDeployment());
    s.address = server.url();
    s.localFile = dir.filePath("out.tmp");
    s.ftpTransferType = c.transferType;
    s.connectTimeoutMs = 2000;
    s.answerTimeoutMs = 2000;
    std::mutex m;
    std::condition_variable cv;
    std::vector<int> codes;
    qint64 total = -1;
    // Runs while the test waits, so the shared locals are touched under the lock. They are
    // declared outside the holder's scope and outlive it.
    s.eventRoutine = [&](int code, qint64, qint64 v2, qint64, void*) {
        std::lock_guard lock(m);
        codes.push_back(code);
        if (code == tamberlo::kEventFirstData)
            total = v2;
        cv.notify_all();
        return 0;
    };
    {
        tamberlo::TaskHolder holder;
        ASSERT_TRUE(holder.add(s));
        // Declared after the holder, so it is released before the holder is destroyed, and a late
        // event can still take the mutex.
        std::unique_lock lock(m);
        // The predicate is tested before waiting, so an end event that came before this point
        // isn't missed.
        ASSERT_TRUE(cv.wait_for(lock, 10s, [&] {
            return !codes.empty() && codes.back() == tamberlo::kEventTaskEnded;
        }));
    }
    // The complete sequence, so a repeated or additional event fails too. The final 4 is the
    // task-ended code awaited above.
    EXPECT_EQ(codes, (std::vector<int>{5, 3, 8, 4}));
    // In text mode the length on the server says nothing about the local one.
    EXPECT_EQ(total, text ? 0 : body.size()) << "the length from SIZE";
    QFile f(s.localFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both bodies.
    EXPECT_TRUE(f.readAll() == expected);

    const std::vector<std::string> commands = server.commands();
    const auto has = [&](const std::string& command) {
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    };
    // The address carries no user name, so the login has to be the anonymous one with the password
    // from the deployment.
    EXPECT_TRUE(has("USER anonymous"));
    EXPECT_TRUE(has("PASS visitor@tamberlo.test"));
    EXPECT_TRUE(has(std::string("TYPE ") + c.expectedType));
}

INSTANTIATE_TEST_SUITE_P(Downloads, FtpDownload,
                         ::testing::Values(FtpCase{"ImageType", "tool.exe", 1, "I"},
                                           FtpCase{"TextType", "tool.exe", 0, "A"},
                                           FtpCase{"ListedExtensionIsImage", "tool.exe", 3, "I"},
                                           FtpCase{"UnlistedExtensionIsText", "readme.txt", 3,
                                                   "A"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
