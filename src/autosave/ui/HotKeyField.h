#pragma once

#include <QWidget>

class QKeySequenceEdit;
class QPushButton;

namespace vx {

class ProgramOptions;
class UserMessages;
namespace platform {
class GlobalHotKeys;
}

// One of the engine's system-wide hot keys (K.O.V.T. on/off, confirm a save):
// the key to press and the button that registers it with the desktop. The
// key is kept in the settings as the game-era hot-key word.
class HotKeyField final : public QWidget {
    Q_OBJECT

public:
    // id: the hot key's number with the desktop; the setting it keeps is
    // hotKey for the toggle, confirmSavingHotKey for the other.
    HotKeyField(int id, bool toggleKey, const QString& caption, platform::GlobalHotKeys& keys, ProgramOptions& prefs,
                UserMessages& messages, QWidget* parent = nullptr);

    // The stored key into the field.
    void load();
    // Pressing or releasing the register button; messages only when the
    // user pressed it.
    void setRegistered(bool down, bool byUser);
    bool registered() const;

private:
    void edited();
    int word() const;

    int m_id;
    bool m_toggleKey;
    platform::GlobalHotKeys& m_keys;
    ProgramOptions& m_prefs;
    UserMessages& m_messages;
    QKeySequenceEdit* m_edit;
    QPushButton* m_button;
};

}  // namespace vx
