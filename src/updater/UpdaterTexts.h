/*
 * Holds the updater's user-facing messages: fixed texts as constants, plus two builders that
 * splice in the site address or a progress count.
 */
#pragma once

#include <string>

namespace vx::updater_texts {

inline const char* const kPageNotFound =
    "Can not find requested page. if you are using proxy, make sure it is set up in\r\n"
    "Control Panel -> Internet Options -> Connection tab.\r\n"
    "Also, it can be some server problems. In this case, try again later.";
// site is inserted verbatim, so an empty one leaves "(visit )" in the text.
inline std::string vantrixNotFound(const std::string& site) {
    return "Can't find Vantrix. Donwload latest version (visit " + site +
           ") and install it. After that, restart Updater.";
}
inline const char* const kNoSite =
    "No update site is set: Vantrix asks nothing until the [Web] section of Options.ini names one (Site=https://...).";
inline const char* const kNotSecure = "The update site must be an https address; nothing was sent.";
inline const char* const kNoUpdates = "No updates are available";
inline const char* const kCancelQuestion = "Do you wish to cancel all downloads?";
// installing("a.zip", 2, 5) gives Installing "a.zip"... (2/5).
inline std::string installing(const std::string& path, int number, int count) {
    return "Installing \"" + path + "\"... (" + std::to_string(number) + "/" + std::to_string(count) + ")";
}
inline const char* const kFinishedWithout = "Finished without errors";
inline const char* const kFinishedWith = "Finished with errors";
inline const char* const kInstallWarning =
    "There was several errors during installation? this means not all updates have been installed correctly.";
inline const char* const kChecksumMismatch = "the file does not match its checksum";

}  // namespace vx::updater_texts
