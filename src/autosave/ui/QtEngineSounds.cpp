/*
 * Gives each EngineSound its own SoundPlayer, indexed by the enum's value, so one sound can be
 * stopped or checked while another plays.
 */
#include "autosave/ui/QtEngineSounds.h"

#include "platform/qt/SoundPlayer.h"

namespace vx {

QtEngineSounds::QtEngineSounds(QObject* parent) : QObject(parent) {
    // The players are children of this object and are deleted with it.
    for (auto& p : m_players) p = new platform::SoundPlayer(this);
}

void QtEngineSounds::play(EngineSound sound, const std::string& file) {
    m_players[static_cast<std::size_t>(sound)]->play(QString::fromStdString(file));
}

void QtEngineSounds::stop(EngineSound sound) {
    m_players[static_cast<std::size_t>(sound)]->stop();
}

bool QtEngineSounds::playing(EngineSound sound) const {
    return m_players[static_cast<std::size_t>(sound)]->isPlaying();
}

// Beeps through the first player.
void QtEngineSounds::beep() {
    m_players[0]->beep();
}

}  // namespace vx
