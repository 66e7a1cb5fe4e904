#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSoundEffect;

namespace vx::platform {

// Plays the program's wave files, one at a time.
class SoundPlayer : public QObject {
    Q_OBJECT

public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Starts a wave file (the one playing stops); a missing file plays nothing.
    virtual void play(const QString& file);
    virtual void stop();
    virtual bool isPlaying() const;
    // The system's default beep.
    virtual void beep();

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

}  // namespace vx::platform
