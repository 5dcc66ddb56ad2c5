// A small update server for demonstrations and tests: serves one or more
// content directories on 127.0.0.1 and logs every request.
//   demoserver [--port N] [--root DIR]... [--slow PREFIX BYTES_PER_SECOND]
// Roots are searched in the order given, so a later set of files (a newer
// version, say) is layered in front by naming it first. Port 0 picks a free
// port; the chosen address is printed as the first line. Files under a
// --slow prefix (say /tools/) are sent at that rate, so that a download's
// progress can be watched.

#include "contentstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <httplib.h>
#include <memory>
#include <thread>

namespace {

httplib::Server* g_server = nullptr;

void stopOnSignal(int) {
    if (g_server)
        g_server->stop();
}

void logRequest(const httplib::Request& req, const httplib::Response& res) {
    std::string target = req.path;
    bool first = true;
    for (const auto& [k, v] : req.params) {
        target += (first ? "?" : "&") + k + "=" + v;
        first = false;
    }
    std::printf(
        "%s %s %s %s -> %d %zu\n", qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)),
        req.remote_addr.c_str(), req.method.c_str(), target.c_str(), res.status, res.body.size());
    std::fflush(stdout);
}

// Sends the body in small pieces, pausing after each to keep to the rate.
void sendSlowly(httplib::Response& res, const QByteArray& body, const std::string& type,
                long bytesPerSecond) {
    auto data = std::make_shared<QByteArray>(body);
    const size_t piece = size_t(std::max(1024L, bytesPerSecond / 10));
    const auto pause = std::chrono::microseconds(qint64(piece) * 1000000 / bytesPerSecond);
    res.set_content_provider(
        size_t(data->size()), type,
        [data, piece, pause](size_t offset, size_t length, httplib::DataSink& sink) {
            const size_t n = std::min(piece, length);
            if (!sink.write(data->constData() + offset, n))
                return false;
            std::this_thread::sleep_for(pause);
            return true;
        });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int port = 8640;
    QStringList roots;
    std::string slowPrefix;
    long slowRate = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--port") && i + 1 < args.size())
            port = args[++i].toInt();
        else if (args[i] == QLatin1String("--root") && i + 1 < args.size())
            roots << args[++i];
        else if (args[i] == QLatin1String("--slow") && i + 2 < args.size() &&
                 args[i + 2].toLong() > 0) {
            slowPrefix = args[++i].toStdString();
            slowRate = args[++i].toLong();
        } else {
            std::fprintf(stderr, "usage: demoserver [--port N] [--root DIR]... "
                                 "[--slow PREFIX BYTES_PER_SECOND]\n");
            return 2;
        }
    }
    if (roots.isEmpty()) {
        std::fprintf(stderr, "demoserver: no --root given\n");
        return 2;
    }

    httplib::Server server;
    g_server = &server;
    // As a production server does (nginx's tcp_nodelay): a reply's header and
    // body go out at once on a kept connection instead of waiting for the
    // client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    if (port == 0)
        port = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", port))
        port = -1;
    if (port <= 0) {
        std::fprintf(stderr, "demoserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }

    const ContentStore store(roots, QStringLiteral("http://127.0.0.1:%1").arg(port));
    server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        const ContentStore::Answer a =
            store.answer(req.path, req.has_param("p") ? req.get_param_value("p") : std::string());
        res.status = a.status;
        if (a.status != 200)
            return;
        if (slowRate > 0 && req.path.rfind(slowPrefix, 0) == 0)
            sendSlowly(res, a.body, a.contentType, slowRate);
        else
            res.set_content(a.body.constData(), size_t(a.body.size()), a.contentType.c_str());
    });
    server.set_logger(logRequest);

    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    std::printf("listening on http://127.0.0.1:%d\n", port);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}
