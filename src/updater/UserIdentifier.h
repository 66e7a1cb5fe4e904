#pragma once

#include <functional>
#include <string>

namespace vx {

class Settings;
namespace platform {
class Registry;
}

// The installation's identifier: a GUID in its registry form, 38 characters
// ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex), kept both as
// "UserGUID" of HKEY_CURRENT_USER\SOFTWARE\Vantrix and as [Global] UserGUID.
// The registry's value wins; whichever place lacks it gets it; with none a
// new one is made and written to both.
std::string UserIdentifier(platform::Registry& registry, Settings& settings,
                           const std::function<std::string()>& newGuid = {});

// A new random GUID in the registry form.
std::string NewGuidText();

}  // namespace vx
