/*
 * Loads the two plug-in libraries in turn, checks each one's interface version and entries, starts
 * it with InitPlugin and keeps the entries it will call later. Engine status changes and hot keys
 * become events that go through PluginCalls::submit, so they reach a plug-in only when no other
 * plug-in call is running. unload stops PluginCalls and finishes once the running call has
 * returned. The static api functions are what plug-ins call back through kApi: each recovers its
 * host object from the VxHost pointer and works on the shared page table, page counter and hot key
 * map.
 */
#include "plugins/PluginHost.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>

namespace vx {

namespace fs = std::filesystem;

namespace {

// Indexes into m_slots. Pellor maps to 0 and Dorrit to 1 throughout, and a host object's slot
// field holds the same index.
constexpr int kPellor = 0;
constexpr int kDorrit = 1;

std::string textOf(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// Casts an exported symbol's address to the declared entry's function pointer type; loadSlot
// treats a null result as the entry not being exported.
template <typename F>
F entry(const platform::SharedLibrary& library, const char* name) {
    return reinterpret_cast<F>(library.symbol(name));
}

}  // namespace

// The order must match the fields of VxHostApi exactly, because a plug-in reaches these functions
// by their position in the struct; size lets it tell which functions this host has.
const VxHostApi PluginHost::kApi = {
    sizeof(VxHostApi),
    VX_PLUGIN_INTERFACE_VERSION,
    &PluginHost::apiMainWindow,
    &PluginHost::apiAddPage,
    &PluginHost::apiSetDescription,
    &PluginHost::apiSetStatus,
    &PluginHost::apiSetTabCaption,
    &PluginHost::apiSetTabIcon,
    &PluginHost::apiWait,
    &PluginHost::apiMessage,
    &PluginHost::apiRegisterHotKey,
    &PluginHost::apiUnregisterHotKey,
};

// Only the slot kinds and file names are set here; nothing is loaded until load or loadSlot.
PluginHost::PluginHost(fs::path pluginFolder, PluginPageHost& pages, PluginCalls& calls)
    : m_folder(std::move(pluginFolder)), m_pages(pages), m_calls(calls) {
    m_slots[kPellor].kind = PluginKind::Pellor;
    m_slots[kDorrit].kind = PluginKind::Dorrit;
    for (Slot& s : m_slots) s.report.file = fileName(s.kind);
}

// The callback is cleared first so onUnloaded does not run while the host is destroyed; when a
// call is still running, nothing is unloaded here.
PluginHost::~PluginHost() {
    // The owner waits for a running call before it lets the host go.
    if (!m_unloaded && !m_calls.inCall()) {
        m_onUnloaded = nullptr;
        unload();
    }
}

std::string PluginHost::fileName(PluginKind kind) {
    return kind == PluginKind::Pellor ? "Pellor.so" : "Dorrit.so";
}

// Disabled marks both slots without looking at the folder. Pellor loads first, so its pages take
// the lower numbers and the index Dorrit gets counts them.
void PluginHost::load(bool disabled) {
    if (disabled) {
        for (Slot& s : m_slots) s.report.state = PluginState::Disabled;
        return;
    }
    loadSlot(PluginKind::Pellor);
    loadSlot(PluginKind::Dorrit);
}

// For example, a count of 2 makes the next added page number 3, while pages 1 and 2 stay foreign:
// ownPage refuses them and report leaves them out. Counts outside 0 to 4 are clamped.
void PluginHost::startPagesAt(int count) {
    m_pageCount = std::clamp(count, 0, kMaxPages);
    m_firstOwnPage = m_pageCount;
}

// The checks run in order (file present, library opens, version entry, version number, InitPlugin,
// slot entries); the first that fails sets the state and returns, so a report names one reason.
void PluginHost::loadSlot(PluginKind kind) {
    const int slotIndex = kind == PluginKind::Pellor ? kPellor : kDorrit;
    Slot& slot = m_slots[static_cast<std::size_t>(slotIndex)];
    PluginSlotReport& r = slot.report;
    const fs::path file = fs::absolute(m_folder / fileName(kind));
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        r.state = PluginState::Missing;
        return;
    }
    std::string error;
    slot.library = platform::SharedLibrary::open(file, error);
    if (!slot.library) {
        r.state = PluginState::NotLoadable;
        r.error = error;
        return;
    }
    const auto version = entry<decltype(&VxPluginInterfaceVersion)>(*slot.library, "VxPluginInterfaceVersion");
    const auto init = entry<decltype(&InitPlugin)>(*slot.library, "InitPlugin");
    // Used for every failure after the library opened: it drops the library and any entry bound
    // from it, so no pointer into the library outlives it.
    const auto release = [&](PluginState state, std::string why) {
        slot.library.reset();
        unbind(kind);
        r.state = state;
        r.error = std::move(why);
    };
    if (version == nullptr) {
        release(PluginState::WrongVersion, "exports no VxPluginInterfaceVersion");
        return;
    }
    const std::uint32_t built = version();
    // Zero and anything newer than this host are refused; with the host at version 1, only 1
    // passes.
    if (built == 0 || built > VX_PLUGIN_INTERFACE_VERSION) {
        release(PluginState::WrongVersion, "built for interface version " + std::to_string(built) +
                                               ", this program speaks version " +
                                               std::to_string(VX_PLUGIN_INTERFACE_VERSION));
        return;
    }
    if (init == nullptr) {
        release(PluginState::NoInit, "exports no InitPlugin");
        return;
    }
    if (kind == PluginKind::Pellor) {
        // Without its status entry Pellor still loads; it just hears nothing.
        m_statChng = entry<decltype(&StatChng)>(*slot.library, "StatChng");
    } else {
        // Dorrit needs both entries. Missing either one fails the slot before InitPlugin is
        // called, and when both are missing the error names HotKey.
        const auto hot = entry<decltype(&HotKey)>(*slot.library, "HotKey");
        const auto closing = entry<decltype(&OptionsClosing)>(*slot.library, "OptionsClosing");
        if (hot == nullptr || closing == nullptr) {
            release(PluginState::MissingEntries, std::string("exports no ") + (hot == nullptr ? "HotKey" : "OptionsClosing"));
            return;
        }
        m_hotKey = hot;
        m_optionsClosing = closing;
    }

    // The host object is owned by m_objects, so the pointer the plug-in keeps stays valid after
    // this function returns.
    auto object = std::make_unique<HostObject>();
    object->c.api = &kApi;
    object->c.pluginByte = 0;
    object->owner = this;
    object->slot = slotIndex;
    HostObject* raw = object.get();
    m_objects.push_back(std::move(object));
    // The index is the page count before this slot starts; for example, when Pellor added two
    // pages, Dorrit receives 2.
    r.index = m_pageCount;
    // Marks which slot is starting, so that a kind-2 message arriving in apiMessage during
    // InitPlugin fails this slot; it is reset to -1 once init returns.
    m_initSlot = slotIndex;
    // Run through now rather than submit, so InitPlugin starts at once even inside another call.
    // Exceptions are caught inside so they can be recorded, since now would swallow them without a
    // trace.
    m_calls.now([&] {
        try {
            init(&raw->c, static_cast<std::uint8_t>(r.index));
        } catch (const std::exception& e) {
            slot.initError = true;
            r.error = e.what();
        } catch (...) {
            slot.initError = true;
            r.error = "InitPlugin threw";
        }
    });
    m_initSlot = -1;
    if (slot.initError) {
        // A plug-in that failed to start gets no further calls; its pages stay
        // so that the indexes of the others keep their meaning.
        r.state = PluginState::InitFailed;
        unbind(kind);
        // Hot keys it registered while starting are let go as well.
        releaseHotKeys(slotIndex);
    } else {
        r.state = PluginState::Loaded;
    }
}

void PluginHost::unbind(PluginKind kind) {
    if (kind == PluginKind::Pellor) {
        m_statChng = nullptr;
    } else {
        m_hotKey = nullptr;
        m_optionsClosing = nullptr;
    }
}

// The path is copied into the queued event, so the caller's string may change or go away before
// delivery.
void PluginHost::statusChanged(bool startRecording, bool stopAndSave, const std::string& replayPath) {
    if (m_unloaded || m_unloadPending) return;
    m_calls.submit([this, event = Event(StatusEvent{startRecording, stopAndSave, replayPath})] { deliver(event); });
}

// Queued the same way as status changes; the message is stored by value in the event.
void PluginHost::hotKey(const VxHotKeyMessage& message) {
    if (m_unloaded || m_unloadPending) return;
    m_calls.submit([this, event = Event(message)] { deliver(event); });
}

// A linear search over the grabs in ascending id order, so if two grabs hold the same word, the
// lower id is returned.
std::optional<int> PluginHost::hotKeyIdOf(int word) const {
    for (const auto& [id, grab] : m_hotKeys) {
        if (grab.word == word) return id;
    }
    return std::nullopt;
}

// The state is checked again when the queued call is finally made. A slot whose entry was unbound
// (a failed start or the unload) simply receives nothing.
void PluginHost::deliver(const Event& event) {
    if (m_unloaded || m_unloadPending) return;
    if (const auto* status = std::get_if<StatusEvent>(&event)) {
        // The plug-in gets its own copy of the path for the call.
        const std::string path = status->path;
        if (m_statChng != nullptr) m_statChng(status->start ? 1 : 0, status->stop ? 1 : 0, path.c_str());
    } else if (m_hotKey != nullptr) {
        // The plug-in gets a pointer to a local copy that lives for exactly this call.
        const VxHotKeyMessage copy = std::get<VxHotKeyMessage>(event);
        m_hotKey(&copy);
    }
}

// A second unload, or one made while an unload is pending, is ignored. The window and sender are
// kept for OptionsClosing.
void PluginHost::unload(std::uintptr_t optionsWindow, std::uintptr_t sender) {
    if (m_unloaded || m_unloadPending) return;
    m_closingWindow = optionsWindow;
    m_closingSender = sender;
    m_unloadPending = true;
    // Waits end at once and nothing queued is made; the unload follows the
    // running call's return (at once when none runs).
    m_calls.stop();
    // With no call running, whenIdle runs finishUnload before unload returns.
    m_calls.whenIdle([this] { finishUnload(); });
}

// OptionsClosing runs before m_unloaded is set, so the plug-in can still use the api while it
// closes; its waits there return at once because PluginCalls is stopped.
void PluginHost::finishUnload() {
    if (m_unloaded) return;
    m_unloadPending = false;
    if (m_optionsClosing != nullptr) {
        m_calls.now([this] { m_optionsClosing(m_closingWindow, m_closingSender); });
    }
    m_unloaded = true;
    // Hot keys and pages go only after Dorrit has heard of the closing. pagesRemoved is skipped
    // when this host added no page of its own.
    for (const auto& [id, grab] : m_hotKeys) m_pages.releaseHotKey(id);
    m_hotKeys.clear();
    if (m_pageCount > m_firstOwnPage) m_pages.pagesRemoved();
    // The entries are cleared before the libraries are released, so no function pointer into a
    // released library remains.
    unbind(PluginKind::Pellor);
    unbind(PluginKind::Dorrit);
    // One record per library, each released once.
    for (Slot& s : m_slots) s.library.reset();
    if (m_onUnloaded) m_onUnloaded();
}

// Always two reports, Pellor first.
std::vector<PluginSlotReport> PluginHost::report() const {
    return {report(PluginKind::Pellor), report(PluginKind::Dorrit)};
}

// Returns a copy of the stored report plus the pages this slot added in this process; pages below
// m_firstOwnPage are not listed.
PluginSlotReport PluginHost::report(PluginKind kind) const {
    const int slotIndex = kind == PluginKind::Pellor ? kPellor : kDorrit;
    PluginSlotReport r = m_slots[static_cast<std::size_t>(slotIndex)].report;
    for (int i = m_firstOwnPage; i < m_pageCount; ++i) {
        const PageRecord& p = m_pageRecords[static_cast<std::size_t>(i)];
        if (p.slot == slotIndex) r.pages.push_back(p.page);
    }
    return r;
}

// erase returns the next iterator, so removing entries while walking the map skips nothing.
void PluginHost::releaseHotKeys(int slot) {
    for (auto it = m_hotKeys.begin(); it != m_hotKeys.end();) {
        if (it->second.slot == slot) {
            m_pages.releaseHotKey(it->first);
            it = m_hotKeys.erase(it);
        } else {
            ++it;
        }
    }
}

PluginPage* PluginHost::ownPage(int number) {
    // The number is 1-based and the record index is number minus 1. For example, with
    // m_firstOwnPage 1 and m_pageCount 3, numbers 2 and 3 are found, while 1 and 4 are refused.
    if (m_unloaded || number <= m_firstOwnPage || number > m_pageCount) return nullptr;
    return &m_pageRecords[static_cast<std::size_t>(number - 1)].page;
}

// A handle is the address of its PageRecord, as apiAddPage returns it. Only own records are
// compared, so a handle that matches none yields nullptr.
PluginPage* PluginHost::pageOf(VxPage* handle) {
    for (int number = m_firstOwnPage + 1; number <= m_pageCount; ++number) {
        if (reinterpret_cast<VxPage*>(&m_pageRecords[static_cast<std::size_t>(number - 1)]) == handle) {
            return ownPage(number);
        }
    }
    return nullptr;
}

// The functions a plug-in calls. Every one goes through ApiCall: a call
// with no host object does nothing, and nothing raised inside crosses back
// into plug-in code.

namespace {

// Returns fallback both for a null host and when body throws; it is noexcept, so nothing unwinds
// into plug-in code.
template <typename Object, typename R, typename Body>
R ApiCall(Object* o, R fallback, Body&& body) noexcept {
    if (o == nullptr) return fallback;
    try {
        return body(*o, *o->owner);
    } catch (...) {
        return fallback;
    }
}

// The same guard for calls that return nothing.
template <typename Object, typename Body>
void ApiCall(Object* o, Body&& body) noexcept {
    if (o == nullptr) return;
    try {
        body(*o, *o->owner);
    } catch (...) {
    }
}

}  // namespace

// The cast holds because c is the first member of HostObject, and loadSlot only ever gives
// plug-ins &raw->c.
PluginHost::HostObject* PluginHost::objectOf(VxHost* host) {
    // VxHost is the first member of the host object the plug-in was given.
    return host != nullptr ? reinterpret_cast<HostObject*>(host) : nullptr;
}

uintptr_t PluginHost::apiMainWindow(VxHost* host) {
    return ApiCall(objectOf(host), uintptr_t{0}, [](HostObject&, PluginHost& h) { return h.m_pages.mainWindow(); });
}

VxPage* PluginHost::apiAddPage(VxHost* host, const char* caption) {
    // Fills the next free record, resetting it first. After the unload, or once four pages exist,
    // the plug-in gets nullptr.
    return ApiCall(objectOf(host), static_cast<VxPage*>(nullptr), [caption](HostObject& o, PluginHost& h) -> VxPage* {
        if (h.m_unloaded || h.m_pageCount >= kMaxPages) return nullptr;
        PageRecord& record = h.m_pageRecords[static_cast<std::size_t>(h.m_pageCount)];
        record = PageRecord{};
        record.slot = o.slot;
        record.page.number = h.m_pageCount + 1;
        record.page.caption = textOf(caption);
        // The counter moves before pageAdded, so ownPage already finds the page the program is
        // told about.
        ++h.m_pageCount;
        h.m_pages.pageAdded(record.page.number, record.page.caption);
        return reinterpret_cast<VxPage*>(&record);
    });
}

void PluginHost::apiSetDescription(VxHost* host, const char* text) {
    ApiCall(objectOf(host), [text](HostObject&, PluginHost& h) {
        // The page added last; before any page there is nowhere to write.
        PluginPage* page = h.ownPage(h.m_pageCount);
        if (page == nullptr) return;
        page->description = textOf(text);
        h.m_pages.descriptionSet(page->number, page->description);
    });
}

void PluginHost::apiSetStatus(VxHost* host, const char* text, uint8_t index, uint32_t colour) {
    ApiCall(objectOf(host), [=](HostObject&, PluginHost& h) {
        // Index 0 is page 1; an index without a page is ignored.
        PluginPage* page = h.ownPage(static_cast<int>(index) + 1);
        if (page == nullptr) return;
        page->status = textOf(text);
        page->statusColour = colour;
        h.m_pages.statusSet(page->number, page->status, colour);
    });
}

// Reaches any own page through its handle, whereas setDescription reaches only the page added
// last.
void PluginHost::apiSetTabCaption(VxHost* host, VxPage* page, const char* text) {
    ApiCall(objectOf(host), [=](HostObject&, PluginHost& h) {
        PluginPage* p = h.pageOf(page);
        if (p == nullptr) return;
        p->tabCaption = textOf(text);
        h.m_pages.tabCaptionSet(p->number, p->tabCaption);
    });
}

void PluginHost::apiSetTabIcon(VxHost* host, VxPage* page, int32_t icon) {
    ApiCall(objectOf(host), [=](HostObject&, PluginHost& h) {
        PluginPage* p = h.pageOf(page);
        if (p == nullptr) return;
        p->icon = icon;
        h.m_pages.tabIconSet(p->number, icon);
    });
}

void PluginHost::apiWait(VxHost* host, uint32_t milliseconds) {
    ApiCall(objectOf(host), [milliseconds](HostObject&, PluginHost& h) {
        // While the program closes, the plug-in's waits end at once (see PluginCalls).
        if (h.m_unloaded) return;
        h.m_calls.wait(milliseconds);
    });
}

void PluginHost::apiMessage(VxHost* host, int32_t kind, const char* text) {
    ApiCall(objectOf(host), [kind, text](HostObject& o, PluginHost& h) {
        const std::string t = textOf(text);
        // Only a kind-2 message sent while this very slot starts fails it; for example, a kind 2
        // from Pellor during Dorrit's start only shows a message. kind is compared before the
        // clamp, so 7 is shown as an error but fails no start.
        if (kind == 2 && h.m_initSlot == o.slot) {
            Slot& slot = h.m_slots[static_cast<std::size_t>(o.slot)];
            slot.initError = true;
            slot.report.error = t;
        }
        // Out-of-range kinds are clamped for display: -1 is shown as information and 5 as an
        // error.
        if (!h.m_unloaded) h.m_pages.message(std::clamp<int32_t>(kind, 0, 2), t);
    });
}

int32_t PluginHost::apiRegisterHotKey(VxHost* host, const char* word) {
    return ApiCall(objectOf(host), int32_t{-1}, [word](HostObject& o, PluginHost& h) -> int32_t {
        if (word == nullptr || h.m_unloaded) return -1;
        // The settings word of the key: its virtual key with the modifier bits.
        int value = 0;
        const char* end = word + std::strlen(word);
        // The whole string must parse as a decimal integer: "123" gives 123, while "12a", "0" and
        // "70000" each give -1.
        const auto [rest, error] = std::from_chars(word, end, value);
        if (error != std::errc() || rest != end || value <= 0 || value > 65535) return -1;
        // Ids start at 3 and advance only when the grab succeeds, so a refused key does not use up
        // an id.
        const int id = h.m_nextHotKeyId;
        if (!h.m_pages.grabHotKey(id, value)) return -1;
        ++h.m_nextHotKeyId;
        h.m_hotKeys[id] = HotKeyGrab{o.slot, value};
        return id;
    });
}

void PluginHost::apiUnregisterHotKey(VxHost* host, int32_t id) {
    ApiCall(objectOf(host), [id](HostObject& o, PluginHost& h) {
        const auto it = h.m_hotKeys.find(id);
        // A plug-in lets go only of its own keys.
        if (it == h.m_hotKeys.end() || it->second.slot != o.slot) return;
        // The key is forgotten even when letting it go fails.
        h.m_hotKeys.erase(it);
        h.m_pages.releaseHotKey(id);
    });
}

}  // namespace vx
