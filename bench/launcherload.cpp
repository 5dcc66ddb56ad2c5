// Many launchers against one update server: each makes the launcher's six
// start-up requests and then polls the status path for its two support
// contacts every five seconds, from a first tick at a random moment of the
// first period, with the launcher's own fetch code. With --reuse on each
// launcher keeps its connections as the launcher does (one for the update
// server, one for the status poll); with --reuse off every request connects
// anew, as the launcher did before it kept them.
//
//   bench_launcherload --base http://127.0.0.1:PORT --launchers N
//       [--reuse on|off] [--jitter on|off] [--ramp-ms MS] [--measure-s S]
//       [--threads T] [--watch-pid PID]...
//
// --jitter off puts every first tick one whole period after the start-up,
// as the launcher did before, to show what launchers started together do.
//
// Launchers start spread evenly over the ramp. Once every launcher polls,
// a measuring window of S seconds begins; its start and end (Unix time, s),
// the ticks in it that began over 500 ms late (the simulator short of CPU)
// and what the watched processes (nginx's workers) used in it are printed
// as key=value lines. Only 127.0.0.1 is ever asked; the counts and times are
// bounded so that a typo cannot load the machine for long.

#include "common/serverfiles.h"
#include "launcher/startup/contactstatus.h"
#include "platform/curlapi.h"
#include "platform/http.h"
#include "platform/httpconnection.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <queue>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tamberlo;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kMaxLaunchers = 30000;
constexpr int kMaxMeasureSeconds = 120;
constexpr int kMaxRampMs = 60000;
constexpr int kMaxThreads = 64;

struct Options {
    QString base;
    int launchers = 100;
    bool reuse = true;
    bool jitter = true;
    int rampMs = 5000;
    int measureSeconds = 20;
    int threads = 8;
    std::vector<int> watchPids;
};

[[noreturn]] void usage(const char* why) {
    std::fprintf(
        stderr,
        "bench_launcherload: %s\nusage: bench_launcherload --base "
        "http://127.0.0.1:PORT --launchers N [--reuse on|off] [--jitter on|off] [--ramp-ms MS] "
        "[--measure-s S] [--threads T] [--watch-pid PID]...\n",
        why);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            usage("an option lacks its value");
        const char* v = argv[++i];
        if (a == "--base")
            o.base = QString::fromUtf8(v);
        else if (a == "--launchers")
            o.launchers = std::atoi(v);
        else if (a == "--reuse")
            o.reuse = std::strcmp(v, "off") != 0;
        else if (a == "--jitter")
            o.jitter = std::strcmp(v, "off") != 0;
        else if (a == "--ramp-ms")
            o.rampMs = std::atoi(v);
        else if (a == "--measure-s")
            o.measureSeconds = std::atoi(v);
        else if (a == "--threads")
            o.threads = std::atoi(v);
        else if (a == "--watch-pid")
            o.watchPids.push_back(std::atoi(v));
        else
            usage("unknown option");
    }
    const QUrl url(o.base);
    if (url.scheme() != QLatin1String("http") || url.host() != QLatin1String("127.0.0.1"))
        usage("--base must be http://127.0.0.1:PORT (loopback only)");
    if (o.launchers < 1 || o.launchers > kMaxLaunchers)
        usage("--launchers must be 1 to 30000");
    if (o.measureSeconds < 1 || o.measureSeconds > kMaxMeasureSeconds)
        usage("--measure-s must be 1 to 120");
    if (o.rampMs < 0 || o.rampMs > kMaxRampMs)
        usage("--ramp-ms must be 0 to 60000");
    if (o.threads < 1 || o.threads > kMaxThreads)
        usage("--threads must be 1 to 64");
    return o;
}

long residentKiB(int pid) {
    std::ifstream in("/proc/" + (pid ? std::to_string(pid) : std::string("self")) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// User plus system time of a process, in clock ticks.
long long cpuTicks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int field = 3; field <= 15 && fields >> f; ++field) {
        if (field == 14)
            utime = std::atoll(f.c_str());
        if (field == 15)
            stime = std::atoll(f.c_str());
    }
    return utime + stime;
}

// Bytes sent over the loopback interface (every packet of a loopback
// connection, both ways, TCP/IP headers included).
long long loopbackBytes() {
    std::ifstream in("/proc/net/dev");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name != "lo:")
            continue;
        long long v = 0, txBytes = 0;
        // receive: 8 fields, then transmit bytes
        for (int i = 0; i < 9 && fields >> v; ++i)
            txBytes = v;
        return txBytes;
    }
    return 0;
}

double unixNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Launcher {
    // Kept as the launcher keeps them; unused with --reuse off.
    std::unique_ptr<HttpConnection> server;
    std::unique_ptr<HttpConnection> status;
    bool started = false;
};

struct Due {
    Clock::time_point at;
    int launcher;
    bool operator>(const Due& other) const { return at > other.at; }
};

class Simulation {
public:
    explicit Simulation(const Options& o) : o_(o), launchers_(size_t(o.launchers)) {
        const QString base = o.base;
        startupAddresses_ = {base + QString::fromUtf8(serverfiles::kUpdateInfo),
                             base + QString::fromUtf8(serverfiles::kAnnouncement),
                             base + QStringLiteral("/ip/"),
                             base + QString::fromUtf8(serverfiles::kExternalFiles),
                             base + QString::fromUtf8(serverfiles::kSiteList),
                             base + QString::fromUtf8(serverfiles::kInclusionAgreement)};
        // The status service is the same nginx (its "/pa" path).
        statusAddresses_ = {launcher::statusPictureAddress(base, QStringLiteral("10001")),
                            launcher::statusPictureAddress(base, QStringLiteral("10002"))};
        // The poll's limits, as the launcher sets them.
        statusLimits_.connectTimeoutMs = 2000;
        statusLimits_.totalTimeoutMs = 2000;
        statusLimits_.maxBytes = 64 * 1024;
        statusLimits_.cancel = &stopping_;
        serverLimits_.cancel = &stopping_;
    }

    void run() {
        const auto t0 = Clock::now();
        for (int i = 0; i < o_.launchers; ++i) {
            const auto offset = std::chrono::milliseconds(
                o_.launchers > 1 ? qint64(o_.rampMs) * i / (o_.launchers - 1) : 0);
            due_.push({t0 + offset, i});
        }
        std::vector<std::thread> workers;
        for (int t = 0; t < o_.threads; ++t)
            workers.emplace_back([this] { work(); });

        // Every launcher polls once the ramp is over, every start-up has
        // been made and one more period has passed.
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(o_.rampMs));
        while (started_.load() < o_.launchers)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(
            std::chrono::milliseconds(launcher::kStatusPollPeriodMs + 1000));
        const long startedLaunchers = started_.load();
        const long residentAll = residentKiB(0);
        std::vector<long long> ticksBefore;
        std::vector<long> residentWatchedBefore;
        for (int pid : o_.watchPids) {
            ticksBefore.push_back(cpuTicks(pid));
            residentWatchedBefore.push_back(residentKiB(pid));
        }
        const long okBefore = ok_.load(), failedBefore = failed_.load(), lateBefore = late_.load();
        const long long loopbackStart = loopbackBytes();
        const double windowStart = unixNow();
        const auto windowStartClock = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(o_.measureSeconds));
        const double windowEnd = unixNow();
        const long long loopbackEnd = loopbackBytes();
        const double seconds =
            std::chrono::duration<double>(Clock::now() - windowStartClock).count();
        long long watchedTicks = 0;
        long residentWatched = 0;
        for (size_t k = 0; k < o_.watchPids.size(); ++k) {
            watchedTicks += cpuTicks(o_.watchPids[k]) - ticksBefore[k];
            residentWatched += residentKiB(o_.watchPids[k]);
        }
        const long ok = ok_.load() - okBefore, failed = failed_.load() - failedBefore;
        const long lateTicks = late_.load() - lateBefore;
        const long residentEnd = residentKiB(0);

        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& w : workers)
            w.join();

        const double cpuSeconds = double(watchedTicks) / double(sysconf(_SC_CLK_TCK));
        std::printf("launchers=%d\nreuse=%s\njitter=%s\nstarted=%ld\n", o_.launchers,
                    o_.reuse ? "on" : "off", o_.jitter ? "on" : "off", startedLaunchers);
        std::printf("startup_requests_ok=%ld\nstartup_requests_failed=%ld\n", startupOk_.load(),
                    startupFailed_.load());
        std::printf("window_start=%.3f\nwindow_end=%.3f\nwindow_seconds=%.3f\n", windowStart,
                    windowEnd, seconds);
        std::printf("window_requests_ok=%ld\nwindow_requests_failed=%ld\n", ok, failed);
        std::printf("late_ticks=%ld\n", lateTicks);
        std::printf("loopback_window_bytes=%lld\n", loopbackEnd - loopbackStart);
        std::printf("simulator_rss_base_kib=%ld\nsimulator_rss_polling_kib=%ld\n"
                    "simulator_rss_end_kib=%ld\n",
                    baseResident_, residentAll, residentEnd);
        std::printf("watched_cpu_seconds=%.3f\nwatched_rss_kib=%ld\n", cpuSeconds, residentWatched);
        long residentWatchedStart = 0;
        for (long r : residentWatchedBefore)
            residentWatchedStart += r;
        std::printf("watched_rss_window_start_kib=%ld\n", residentWatchedStart);
    }

    void noteBaseResident() { baseResident_ = residentKiB(0); }

private:
    void work() {
        for (;;) {
            Due next;
            {
                std::unique_lock lock(mutex_);
                for (;;) {
                    if (stopping_)
                        return;
                    if (!due_.empty() && due_.top().at <= Clock::now())
                        break;
                    if (due_.empty())
                        wake_.wait(lock);
                    else
                        wake_.wait_until(lock, due_.top().at);
                }
                next = due_.top();
                due_.pop();
            }
            // Work for this launcher; its next turn is queued when it ends.
            Launcher& l = launchers_[size_t(next.launcher)];
            Clock::time_point again;
            if (!l.started) {
                startUp(l);
                l.started = true;
                ++started_;
                again = Clock::now() +
                        std::chrono::milliseconds(o_.jitter ? launcher::firstStatusTickDelayMs()
                                                            : launcher::kStatusPollPeriodMs);
            } else {
                if (Clock::now() - next.at > std::chrono::milliseconds(500))
                    ++late_; // the simulator could not keep up
                pollOnce(l);
                // A timer's period: from the tick, not from the end of the check.
                again = next.at + std::chrono::milliseconds(launcher::kStatusPollPeriodMs);
            }
            {
                std::lock_guard lock(mutex_);
                due_.push({again, next.launcher});
            }
            wake_.notify_one();
        }
    }

    QByteArray fetch(std::unique_ptr<HttpConnection>& kept, const QString& address,
                     const FetchLimits& limits) {
        if (!o_.reuse)
            return httpGet(address, limits);
        if (!kept)
            kept = std::make_unique<HttpConnection>();
        return kept->get(address, limits);
    }

    void startUp(Launcher& l) {
        for (const QString& address : startupAddresses_) {
            const bool got = !fetch(l.server, address, serverLimits_).isEmpty();
            ++(got ? startupOk_ : startupFailed_);
            if (!got && address == startupAddresses_.front())
                return; // the launcher ends without the update information
        }
    }

    void pollOnce(Launcher& l) {
        for (const QString& address : statusAddresses_)
            ++(fetch(l.status, address, statusLimits_).isEmpty() ? failed_ : ok_);
    }

    const Options o_;
    std::vector<Launcher> launchers_;
    QStringList startupAddresses_;
    QStringList statusAddresses_;
    FetchLimits statusLimits_;
    FetchLimits serverLimits_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> due_;
    std::atomic<bool> stopping_{false};
    std::atomic<long> ok_{0}, failed_{0}, startupOk_{0}, startupFailed_{0}, started_{0}, late_{0};
    long baseResident_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    // Each kept connection holds its socket and the two ends of its multi
    // handle's wake-up pair: six descriptors per launcher, plus some room.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const rlim_t need = rlim_t(o.launchers) * 6 + 256;
    if (files.rlim_cur < need) {
        rlimit raised = files;
        raised.rlim_cur = need;
        raised.rlim_max = std::max(need, files.rlim_max); // allowed to root
        if (setrlimit(RLIMIT_NOFILE, &raised) != 0) {
            files.rlim_cur = files.rlim_max;
            setrlimit(RLIMIT_NOFILE, &files);
            if (files.rlim_cur < need)
                std::fprintf(stderr, "bench_launcherload: only %llu descriptors, %llu needed\n",
                             (unsigned long long)files.rlim_cur, (unsigned long long)need);
        }
    }
    if (!loadCurl()) {
        std::fprintf(stderr, "bench_launcherload: libcurl cannot be loaded\n");
        return 1;
    }
    // The baseline: the program with libcurl loaded and one transfer made.
    (void)httpGet(o.base + QStringLiteral("/kestrin/kestringx.txt"));
    Simulation sim(o);
    sim.noteBaseResident();
    sim.run();
    return 0;
}
