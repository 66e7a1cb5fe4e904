/*
 * Plays one wave file at a time through a single QSoundEffect, created on the first play and
 * reused. beep goes to the application.
 */
#include "platform/qt/SoundPlayer.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace vx::platform {

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play(const QString& file) {
    if (!QFileInfo::exists(file)) return;
    if (!m_effect) m_effect = std::make_unique<QSoundEffect>();
    // Stopped before the source changes, so the previous sound ends.
    m_effect->stop();
    m_effect->setSource(QUrl::fromLocalFile(file));
    m_effect->play();
}

void SoundPlayer::stop() {
    if (m_effect) m_effect->stop();
}

bool SoundPlayer::isPlaying() const {
    return m_effect && m_effect->isPlaying();
}

void SoundPlayer::beep() {
    QApplication::beep();
}

}  // namespace vx::platform
