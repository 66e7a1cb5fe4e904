#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/SharedLibrary.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginPageHost.h"
#include "plugins/PluginState.h"
#include "plugins/VantrixPlugin.h"

namespace vx {

// The two plug-in slots, loaded in this order.
enum class PluginKind { Pellor, Dorrit };

// Loads the plug-in libraries of the program folder's "plugins" folder,
// gives each its host object and pages, and carries the engine's status
// changes and the hot keys to them. Plug-in code runs on the caller's thread,
// every call through PluginCalls: a notification that arrives while a call
// is still running (the plug-in waits and the program keeps polling) is made
// once that call has returned, and an unload asked for meanwhile happens then.
class PluginHost final {
public:
    static constexpr int kMaxPages = 4;

    PluginHost(std::filesystem::path pluginFolder, PluginPageHost& pages, PluginCalls& calls);
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    static std::string fileName(PluginKind kind);

    // Both slots in order; with plug-ins disabled nothing is loaded.
    void load(bool disabled);
    // One slot, at the current page counter.
    void loadSlot(PluginKind kind);
    // Counts pages that earlier slots added elsewhere (a slot loaded in a
    // process of its own), so this slot gets the index it would have had.
    void startPagesAt(int count);
    int pageCount() const { return m_pageCount; }

    // The engine's notifications and the hot keys the engine does not own.
    void statusChanged(bool startRecording, bool stopAndSave, const std::string& replayPath);
    void hotKey(const VxHotKeyMessage& message);
    // The id under which a plug-in holds the hot key of a settings word.
    std::optional<int> hotKeyIdOf(int word) const;

    // The Options window goes: Dorrit hears of it, the pages go and the
    // libraries are released. Inside a plug-in call this waits until the
    // call returns (its waits then end at once); onUnloaded runs when done.
    void unload(std::uintptr_t optionsWindow = 0, std::uintptr_t sender = 0);
    void setUnloadedCallback(std::function<void()> callback) { m_onUnloaded = std::move(callback); }
    bool unloaded() const { return m_unloaded; }

    std::vector<PluginSlotReport> report() const;
    PluginSlotReport report(PluginKind kind) const;

private:
    struct HostObject {
        VxHost c;  // first: plug-ins hold a pointer to it
        PluginHost* owner;
        int slot;
    };
    struct PageRecord {
        PluginPage page;
        int slot = -1;
    };
    struct Slot {
        PluginKind kind = PluginKind::Pellor;
        PluginSlotReport report;
        std::unique_ptr<platform::SharedLibrary> library;
        bool initError = false;
    };
    struct StatusEvent {
        bool start;
        bool stop;
        std::string path;
    };
    using Event = std::variant<StatusEvent, VxHotKeyMessage>;
    struct HotKeyGrab {
        int slot;
        int word;
    };

    static const VxHostApi kApi;
    static HostObject* objectOf(VxHost* host);
    static uintptr_t apiMainWindow(VxHost* host);
    static VxPage* apiAddPage(VxHost* host, const char* caption);
    static void apiSetDescription(VxHost* host, const char* text);
    static void apiSetStatus(VxHost* host, const char* text, uint8_t index, uint32_t colour);
    static void apiSetTabCaption(VxHost* host, VxPage* page, const char* text);
    static void apiSetTabIcon(VxHost* host, VxPage* page, int32_t icon);
    static void apiWait(VxHost* host, uint32_t milliseconds);
    static void apiMessage(VxHost* host, int32_t kind, const char* text);
    static int32_t apiRegisterHotKey(VxHost* host, const char* word);
    static void apiUnregisterHotKey(VxHost* host, int32_t id);

    // A page of this host's tables by number (1 to 4), nullptr for a number
    // that has none here (never added, or added in another process), and
    // after the unload.
    PluginPage* ownPage(int number);
    // The page behind a handle the host gave out, or nullptr.
    PluginPage* pageOf(VxPage* handle);
    void releaseHotKeys(int slot);
    void unbind(PluginKind kind);
    void deliver(const Event& event);
    void finishUnload();

    std::filesystem::path m_folder;
    PluginPageHost& m_pages;
    PluginCalls& m_calls;
    std::array<Slot, 2> m_slots;
    std::vector<std::unique_ptr<HostObject>> m_objects;  // kept for the whole run
    std::array<PageRecord, kMaxPages> m_pageRecords;
    int m_pageCount = 0;
    int m_firstOwnPage = 0;

    decltype(&StatChng) m_statChng = nullptr;
    decltype(&HotKey) m_hotKey = nullptr;
    decltype(&OptionsClosing) m_optionsClosing = nullptr;

    std::map<int, HotKeyGrab> m_hotKeys;
    int m_nextHotKeyId = 3;

    int m_initSlot = -1;
    bool m_unloadPending = false;
    bool m_unloaded = false;
    std::uintptr_t m_closingWindow = 0;
    std::uintptr_t m_closingSender = 0;
    std::function<void()> m_onUnloaded;
};

}  // namespace vx
