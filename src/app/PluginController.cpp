/*
 * Builds the plug-in machinery on demand and takes it apart in reverse. load() creates the
 * Options-window pages, then the host that loads the plug-ins through those pages and the wait
 * object, then the bridge that the engine reports to. The host's report on each slot becomes one
 * state line on the Options window, and global hot-key activations are forwarded to the host.
 * unload hands a continuation to the host, or runs it at once when there is nothing to unload.
 */
#include "app/PluginController.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QStringList>

#include <filesystem>

#include "app/AppServices.h"
#include "app/EngineParts.h"
#include "app/MainWindow.h"
#include "autosave/AutoSaveEngine.h"
#include "autosave/ui/AutoSaveWindow.h"
#include "options/ui/OptionsWindow.h"
#include "platform/qt/GlobalHotKeys.h"
#include "plugins/EnginePluginBridge.h"
#include "plugins/HotKeyMessage.h"
#include "plugins/PluginHost.h"
#include "plugins/ui/PluginWait.h"
#include "plugins/ui/QtPluginPages.h"
#include "settings/ProgramFiles.h"
#include "uikit/QtText.h"

namespace vx {

// m_calls is a child of this controller, so Qt deletes it with the controller; the controller
// itself is a child of the main window.
PluginController::PluginController(AppServices& services, MainWindow& window, OptionsWindow& options,
                                   EngineParts& engine)
    : QObject(&window),
      m_services(services),
      m_window(window),
      m_options(options),
      m_engine(engine),
      m_calls(new PluginWait(this)) {}

PluginController::~PluginController() {
    // Teardown runs in the reverse order of load(): the engine drops its listener pointer before
    // the bridge is freed, the bridge (built over the host) goes before the host, and the host
    // (built over the pages) goes before the pages.
    m_engine.setListener(nullptr);
    m_bridge.reset();
    m_host.reset();
    m_pages.reset();
}

void PluginController::load() {
    // load runs once: a second call while a host exists does nothing.
    if (m_host) return;
    AppServices& s = m_services;
    // Only on X11 (the "xcb" platform) is the main window's native id handed to the pages and the
    // hot-key messages; on every other platform the value is 0.
    const std::uintptr_t mainWindow =
        QGuiApplication::platformName() == QLatin1String("xcb") ? static_cast<std::uintptr_t>(m_window.winId()) : 0;
    m_pages = std::make_unique<QtPluginPages>(&m_options, &m_options, *s.messages, &m_engine.window().hotKeys(),
                                              mainWindow);
    m_host = std::make_unique<PluginHost>(std::filesystem::path(s.file(files::kPlugins)), *m_pages, *m_calls);
    m_host->load(s.switches.noPlugins);
    QStringList states;
    for (const PluginSlotReport& r : m_host->report()) {
        // Each slot becomes "file: state", plus " (error)" when the slot has an error text, e.g.
        // "a.so: <state word> (missing symbol)".
        QString line = qs(r.file) + QStringLiteral(": ") + qs(std::string(PluginStateWord(r.state)));
        if (!r.error.empty()) line += QStringLiteral(" (") + qs(r.error) + QStringLiteral(")");
        states << line;
    }
    m_options.setPluginStates(states);
    m_bridge = std::make_unique<EnginePluginBridge>(*m_host);
    // The listener is set only once the host has loaded, so the engine never reports to a bridge
    // without plug-ins.
    m_engine.setListener(m_bridge.get());
    // Hot keys that are not the engine's own go to the plug-in that holds them.
    connect(&m_engine.window().hotKeys(), &platform::GlobalHotKeys::activated, this, [this, mainWindow](int id) {
        if (id == AutoSaveWindow::kToggleHotKey || id == AutoSaveWindow::kConfirmHotKey || !m_host) return;
        // The pages map a hot-key id to a word, and 0 means no plug-in holds that id, so the key
        // is dropped.
        const int word = m_pages->wordOf(id);
        if (word == 0) return;
        // The timestamp is milliseconds since the epoch, cut down to 32 bits.
        m_host->hotKey(
            HotKeyMessageOf(id, word, static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()), mainWindow));
    });
}

void PluginController::unload(std::function<void()> then) {
    // With no host, or one already unloaded, then runs synchronously before unload returns.
    if (!m_host || m_host->unloaded()) {
        if (then) then();
        return;
    }
    // The callback is stored before unload starts, so it is in place whenever the host reports
    // that it is gone.
    m_host->setUnloadedCallback(std::move(then));
    m_host->unload(reinterpret_cast<std::uintptr_t>(&m_options), reinterpret_cast<std::uintptr_t>(this));
}

}  // namespace vx
