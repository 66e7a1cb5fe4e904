#pragma once

#include <QObject>

#include <array>

#include "autosave/EngineHooks.h"

namespace vx {

namespace platform {
class SoundPlayer;
}

// One wave player per engine sound, so that the announcement of a replay can
// be stopped or waited for on its own.
class QtEngineSounds final : public QObject, public EngineSoundsHook {
    Q_OBJECT

public:
    explicit QtEngineSounds(QObject* parent = nullptr);

    void play(EngineSound sound, const std::string& file) override;
    void stop(EngineSound sound) override;
    bool playing(EngineSound sound) const override;
    void beep() override;

private:
    std::array<platform::SoundPlayer*, 6> m_players{};
};

}  // namespace vx
