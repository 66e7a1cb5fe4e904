#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace vx {

struct AppServices;
class EngineParts;
class EnginePluginBridge;
class MainWindow;
class OptionsWindow;
class PluginHost;
class PluginWait;
class QtPluginPages;

// The plug-ins in the program: loaded from the program folder at start-up
// (their pages in the Options window, their states on its Global page), told
// of the engine's games and saves, handed the hot keys that are not the
// engine's, unloaded at the end (after a call that is still running).
class PluginController final : public QObject {
    Q_OBJECT

public:
    PluginController(AppServices& services, MainWindow& window, OptionsWindow& options, EngineParts& engine);
    ~PluginController() override;

    void load();
    // Unloads the plug-ins: their waits end at once, then runs when the
    // running call (if any) has returned and they are gone.
    void unload(std::function<void()> then = {});
    // The calls into the plug-ins, and their waits.
    PluginWait& calls() { return *m_calls; }
    PluginHost* host() { return m_host.get(); }
    QtPluginPages* pages() { return m_pages.get(); }

private:
    AppServices& m_services;
    MainWindow& m_window;
    OptionsWindow& m_options;
    EngineParts& m_engine;
    PluginWait* m_calls;
    std::unique_ptr<QtPluginPages> m_pages;
    std::unique_ptr<PluginHost> m_host;
    std::unique_ptr<EnginePluginBridge> m_bridge;
};

}  // namespace vx
