/*
 * Holds the server paths and local file names as shared compile-time constants. Server paths are
 * narrow strings with forward slashes; local names are UTF-16 with a leading backslash, the form
 * that runPath() takes and turns into a native path.
 */
#pragma once

namespace tamberlo::serverfiles {

// Paths on the update server.
inline constexpr const char* kUpdateInfo = "/kestrin/kestringx.txt";
inline constexpr const char* kUpdateContent = "/kestrin/kestringxnr.txt";
inline constexpr const char* kAnnouncement = "/kestrin/kestringg.txt";
inline constexpr const char* kInclusionAgreement = "/kestrin/toolslgz.txt";
inline constexpr const char* kExternalFiles = "/kestrin/toolwbrj.txt";
inline constexpr const char* kSiteList = "/kestrin/toolmzdh.txt";

} // namespace tamberlo::serverfiles

namespace tamberlo::localfiles {

// Run-directory names.
inline constexpr const char16_t* kUpdateInfoCopy = u"\\gjxgx.ini";
inline constexpr const char16_t* kSettings = u"\\configure.ini";
inline constexpr const char16_t* kFirstRunMarker = u"\\temporarypf";
// The char16_t literal keeps these characters independent of the compiler's narrow character set.
inline constexpr const char16_t* kNoUpdatePrompt = u"\\取消更新.txt";
inline constexpr const char16_t* kReleaseNotes = u"\\更新内容.txt";
inline constexpr const char16_t* kUpdateContentCopy = u"\\toolgxnr.txt";
inline constexpr const char16_t* kUpdater = u"\\Update.exe";
// The name of kNewBuild with ".tmp" added, so both lie in the same directory.
inline constexpr const char16_t* kNewBuildTemp = u"\\Norvaskzxb.exe.tmp";
inline constexpr const char16_t* kNewBuild = u"\\Norvaskzxb.exe";

} // namespace tamberlo::localfiles
