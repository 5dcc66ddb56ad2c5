#pragma once

#include <QString>
#include <chrono>
#include <memory>

typedef void CURL;

namespace tamberlo {

class DownloadTask;

// One connection of a download task, run to its end on the calling thread.
class DownloadTransfer {
public:
    enum class Kind {
        Whole, // the whole resource from offset 0; creates the local file on first data
        Range, // bytes first..last into an already created file; needs a 206 answer
        Probe, // asks for byte 0 only, to learn the length and whether ranges work
    };
    struct Outcome {
        bool ok = false;
        bool stopped = false; // the task was stopped; nothing to report
        int curlCode = 0;
        long httpStatus = 0;
        QString reason;
        // Probe only.
        qint64 totalLength = 0;
        bool rangesAccepted = false;
    };

    DownloadTransfer(DownloadTask& task, Kind kind, qint64 first = 0, qint64 last = -1);
    Outcome run();

    // libcurl callbacks.
    size_t onBody(const char* data, size_t size);
    size_t onHeader(const char* data, size_t size);
    void onRequestReady();

private:
    bool setUp(CURL* easy);
    bool startBody();
    bool throttle(size_t size);
    bool store(const char* data, size_t size);
    bool flush();

    using Clock = std::chrono::steady_clock;
    DownloadTask& task_;
    const Kind kind_;
    const qint64 first_;
    const qint64 last_;
    CURL* easy_ = nullptr;
    bool bodyStarted_ = false;
    bool requestSent_ = false;
    Clock::time_point lastActivity_;
    qint64 written_ = 0;
    qint64 totalLength_ = 0;
    QString failure_;
    QString contentRange_;
    // Received blocks are gathered and written in larger pieces.
    std::unique_ptr<char[]> pending_;
    size_t pendingSize_ = 0;
};

} // namespace tamberlo
