#pragma once

#include <QByteArray>
#include <future>
#include <thread>

namespace tamberlo::launcher {

// The launcher's start-up fetches, begun on a worker thread as soon as the
// application object exists so that the network round trips overlap with
// loading the fonts and building the main window. The requests and their order are
// those of fetching each file when it is needed: the update information,
// then, only when that arrived, the announcement and the address-lookup page.
// Update information that arrived is kept (keepUpdateInfo) before it is
// handed out.
class StartupFetches {
public:
    StartupFetches();  // starts fetching
    ~StartupFetches(); // waits for the worker
    StartupFetches(const StartupFetches&) = delete;
    StartupFetches& operator=(const StartupFetches&) = delete;

    // Each waits for its file; empty when the fetch failed or was not made.
    QByteArray updateInfo();
    QByteArray announcement();
    QByteArray addressLookupPage();

private:
    std::promise<QByteArray> updateInfoPromise_, announcementPromise_, addressPromise_;
    std::shared_future<QByteArray> updateInfo_, announcement_, address_;
    std::thread worker_;
};

} // namespace tamberlo::launcher
