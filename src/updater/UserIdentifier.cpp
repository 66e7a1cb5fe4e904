/*
 * Produces and keeps the installation's random identifier. It reads the registry first and the
 * settings second, then writes the identifier back to whichever place lacked it.
 */
#include "updater/UserIdentifier.h"

#include <cstdio>
#include <random>

#include "platform/Registry.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"

namespace vx {

namespace {

constexpr std::string_view kKey = "\\SOFTWARE\\Vantrix";
constexpr const char* kValue = "UserGUID";

}  // namespace

std::string NewGuidText() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char b[16];
    for (unsigned char& x : b) x = static_cast<unsigned char>(byte(device));
    // Byte 6 gets high nibble 4 and byte 8 top bits 10, marking a random GUID as RFC 4122 defines
    // it.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4: random
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // Two braces, 32 hex digits and four dashes make 38 characters, plus the terminating NUL.
    char text[39];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

std::string UserIdentifier(platform::Registry& registry, Settings& settings, const std::function<std::string()>& newGuid) {
    const std::string fromRegistry =
        registry.readString(platform::RegistryRoot::CurrentUser, kKey, kValue).value_or(std::string());
    // Settings are read only when the registry holds nothing, so a registry value always wins.
    const std::string fromSettings = fromRegistry.empty() ? settings.get(keys::UserGuid) : std::string();
    std::string id = !fromRegistry.empty() ? fromRegistry : fromSettings;
    if (id.empty()) id = newGuid ? newGuid() : NewGuidText();
    // Each place that did not hold it gets it.
    if (fromSettings.empty() && settings.get(keys::UserGuid) != id) settings.set(keys::UserGuid, id);
    // The registry is written only when it was empty; the write's result is not checked.
    if (fromRegistry.empty()) registry.writeString(platform::RegistryRoot::CurrentUser, kKey, kValue, id);
    return id;
}

}  // namespace vx
