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
    void unload();
    // Whether a plug-in call is running (its waits keep the program going).
    bool busy() const;
    // Runs once the running call has returned and the plug-ins are unloaded.
    void whenUnloaded(std::function<void()> then);
    PluginHost* host() { return m_host.get(); }
    QtPluginPages* pages() { return m_pages.get(); }

private:
    AppServices& m_services;
    MainWindow& m_window;
    OptionsWindow& m_options;
    EngineParts& m_engine;
    std::unique_ptr<QtPluginPages> m_pages;
    std::unique_ptr<PluginHost> m_host;
    std::unique_ptr<EnginePluginBridge> m_bridge;
};

}  // namespace vx
