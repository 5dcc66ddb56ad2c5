#pragma once

#include <QString>

namespace tamberlo {

// Longest address taken from a server or a file. Servers refuse request
// lines far shorter; a longer one is not used at all (cutting it would
// fetch something else).
inline constexpr qsizetype kMaxAddressLength = 8192;

// The address as a browser or curl would send it: trimmed, with blanks,
// control characters, the characters '"', '<', '>', '`', '{', '}', '|',
// '\', '^' and a '%' that does not start a valid escape percent-encoded,
// other characters outside ASCII as UTF-8 escapes (the host as its ASCII
// form). Existing valid escapes and the address's structure ('/', '?', '#',
// ...) stay. A server's "http://host/QQ tool.exe" becomes
// "http://host/QQ%20tool.exe", which a strict parse accepts.
QString encodedAddress(const QString& address);

} // namespace tamberlo
