#pragma once

// Radio page addresses whose load does not end at exactly the configured
// text, for the side panel's tests with the browser in the launcher and as a
// program of its own. The server serves "/other/" and redirects "/moved/" to
// it.

#include "support/testhttpserver.h"

#include <QString>
#include <vector>

namespace tamberlo::launcher {

struct NotTheRadioPage {
    const char* name;
    QString configured;
};

inline std::vector<NotTheRadioPage>
addressesThatAreNotTheRadioPage(const test::TestHttpServer& server) {
    return {
        {"redirect to another page", server.url("/moved/")},
        {"upper-case scheme is not the same text",
         QStringLiteral("HTTP://127.0.0.1:%1/radio/").arg(server.port())},
        {"nothing listening", QStringLiteral("http://127.0.0.1:1/radio/")},
    };
}

} // namespace tamberlo::launcher
