#pragma once

#include "platform/downloadmanager.h"

#include <QString>

namespace tamberlo {

// Addresses a program may hand to the download manager: http, https and ftp
// with a host, once percent-encoded as curl would need it (a blank is sent as
// %20), at most kMaxAddressLength characters. Anything else (a local path,
// file://, no address at all) is never fetched.
bool isDownloadAddress(const QString& address);

// Sets the members a downloading window owns, in the documented order:
// flags 4096, address, local file, event routine, one thread, no speed
// limit, 2000 ms connect and answer time-outs, 100 ms stop wait, 20480-byte
// blocks. Every other member keeps its value.
void fillDownloadTaskSettings(TaskSettings& settings, const QString& address,
                              const QString& localFile, DownloadEventRoutine eventRoutine);

} // namespace tamberlo
