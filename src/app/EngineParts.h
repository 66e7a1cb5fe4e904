#pragma once

#include <QObject>

#include <memory>

#include "settings/NamingOptions.h"
#include <vector>

#include "autosave/EngineHooks.h"

namespace vx {

struct AppServices;
class AutoSaveEngine;
class AutoSaveWindow;
class MainWindow;
class QtEngineSounds;
class QtEngineTimers;
class ReplayNameGenerator;

// The auto-save engine with what it is made of (the name generator, its
// timers and sounds) and its window, wired to the main window: the K.O.V.T.
// tool, the tray's entries and the status panels of the engine.
class EngineParts final : public QObject, private EngineListenerHook {
    Q_OBJECT

public:
    EngineParts(AppServices& services, MainWindow& window);
    ~EngineParts() override;

    AutoSaveEngine& engine() { return *m_engine; }
    AutoSaveWindow& window() { return *m_window; }
    ReplayNameGenerator& namer() { return *m_namer; }
    // The "KOVT" command: the engine on for a game (switching to it first).
    void switchOnFor(int game);
    // Who else hears the engine's events (the plug-ins); nullptr for nobody.
    void setListener(EngineListenerHook* listener) { m_listener = listener; }

signals:
    // The engine saved a replay under this name.
    void replaySaved(const QString& path);

private:
    void notify(bool startRecording, bool stopAndSave, const std::string& replayPath) override;

    AppServices& m_services;
    MainWindow& m_main;
    NamingOptions m_naming;  // the namer's own copy, kept in step with the settings
    int m_namingListener = 0;
    std::unique_ptr<ReplayNameGenerator> m_namer;
    QtEngineTimers* m_timers;
    QtEngineSounds* m_sounds;
    std::unique_ptr<AutoSaveEngine> m_engine;
    AutoSaveWindow* m_window = nullptr;
    EngineListenerHook* m_listener = nullptr;
};

}  // namespace vx
