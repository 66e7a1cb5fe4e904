// The Pellor plug-in library: its exports and the one Pellor of the process.

#include <dlfcn.h>

#include <exception>
#include <memory>

#include "pellor/HostPorts.h"
#include "pellor/Pellor.h"
#include "pellor/SystemFiles.h"
#include "pellor/X11GameDesktop.h"
#include "platform/linux/LinuxPlatform.h"
#include "plugins/VantrixPlugin.h"

namespace {

namespace fs = std::filesystem;

// The capture program keeps its video folder in the user's registry.
constexpr std::string_view kCaptureKey = "\\Software\\GameCam\\Settings";
constexpr const char* kVideoPathValue = "VIDEO_PATH";

fs::path videoFolder() {
    vx::platform::LinuxPlatform system(&vx::platform::LinuxPlatform::processEnvironment);
    const auto value = system.registry().readString(vx::platform::RegistryRoot::CurrentUser, kCaptureKey, kVideoPathValue);
    if (!value || value->empty()) return {};
    return system.paths().nativePath(*value);
}

struct Module {
    explicit Module(VxHost* host) : ports(host), pellor(desktop, ports, ports, files, videoFolder()) {}
    vx::pellor::HostPorts ports;
    vx::pellor::X11GameDesktop desktop;
    vx::pellor::SystemFiles files;
    vx::pellor::Pellor pellor;
};

// A plug-in library is one object for its process: the host loads it once.
std::unique_ptr<Module>& module() {
    static std::unique_ptr<Module> instance;
    return instance;
}

// The file this library was loaded from (its name only).
std::string libraryName() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryName), &info) != 0 && info.dli_fname != nullptr) {
        return fs::path(info.dli_fname).filename().string();
    }
    return vx::pellor::Pellor::kDefaultLibraryName;
}

void reportError(VxHost* host, const char* what) {
    if (host != nullptr && host->api != nullptr) host->api->message(host, 2, what);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) uint32_t VxPluginInterfaceVersion(void) {
    return VX_PLUGIN_INTERFACE_VERSION;
}

__attribute__((visibility("default"))) void InitPlugin(VxHost* host, uint8_t index) {
    if (host == nullptr || host->api == nullptr) return;
    try {
        host->pluginByte = index;
        module() = std::make_unique<Module>(host);
        module()->pellor.setLibraryName(libraryName());
        module()->pellor.init();
    } catch (const std::exception& e) {
        module().reset();
        reportError(host, e.what());
    } catch (...) {
        module().reset();
        reportError(host, "Pellor could not start");
    }
}

__attribute__((visibility("default"))) void StatChng(uint8_t startRecording, uint8_t stopAndSave,
                                                      const char* replayPath) {
    if (!module()) return;
    try {
        module()->pellor.statusChanged(startRecording != 0, stopAndSave != 0, replayPath != nullptr ? replayPath : "");
    } catch (...) {
        // Nothing crosses back into the host.
    }
}

}  // extern "C"
