/*
 * Keeps the program folder and version under one installation key in the current user's registry:
 * the folder as the key's unnamed value and the version under Version. The readers fall back to a
 * given value when nothing is stored.
 */
#include "updater/InstallLocation.h"

#include "platform/Registry.h"

namespace vx {

namespace {

constexpr const char* kVersion = "Version";

}  // namespace

bool RecordInstallation(platform::Registry& registry, const std::string& programFolder, const std::string& version) {
    // Each start: the store is written only when something changed.
    const auto record = [&registry](const char* name, const std::string& value) {
        // The optional result equals value only when it is present and the same, so a missing
        // value is always written.
        if (registry.readString(platform::RegistryRoot::CurrentUser, kInstallationKey, name) == value) return true;
        return registry.writeString(platform::RegistryRoot::CurrentUser, kInstallationKey, name, value);
    };
    // Both values are recorded even when the first write fails.
    const bool folder = record("", programFolder);
    const bool ver = record(kVersion, version);
    return folder && ver;
}

std::string MainProgramFolder(const platform::Registry& registry, const std::string& fallback) {
    std::string folder =
        registry.readString(platform::RegistryRoot::CurrentUser, kInstallationKey, "").value_or(std::string());
    if (folder.empty()) folder = fallback;
    // A trailing slash is added to match the folders written elsewhere; an empty result stays
    // empty.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string InstalledVersion(platform::Registry& registry, const std::string& fallback) {
    std::string version =
        registry.readString(platform::RegistryRoot::CurrentUser, kInstallationKey, kVersion).value_or(std::string());
    if (version.empty() && !fallback.empty()) {
        version = fallback;
        // The fallback is written back so later reads find it; the result of the write is not
        // checked.
        registry.writeString(platform::RegistryRoot::CurrentUser, kInstallationKey, kVersion, version);
    }
    return version;
}

}  // namespace vx
