/*
 * Binds one global hot key to a key-sequence editor and a checkable register button. Editing
 * stores the single combination, as a hot-key word, in the setting chosen by m_toggleKey. Pressing
 * the button registers the stored word with the desktop under m_id, not the text shown. While it
 * is registered the editor is disabled, so the key cannot change under a live registration. A
 * failed registration unchecks the button and enables the editor again.
 */
#include "autosave/ui/HotKeyField.h"

#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QPushButton>

#include "platform/qt/GlobalHotKeys.h"
#include "platform/qt/HotKeyWord.h"
#include "settings/ProgramOptions.h"
#include "settings/ProgramSettings.h"
#include "uikit/UserMessages.h"
#include "uikit/Widgets.h"

namespace vx {

namespace {
const QString kHotKeyHint = QStringLiteral(
    "That's a Global Hotkey. You can toggle K.O.V.T. in any moment without switching back to Vantrix Window.");
}  // namespace

HotKeyField::HotKeyField(int id, bool toggleKey, const QString& caption, platform::GlobalHotKeys& keys,
                         ProgramOptions& prefs, UserMessages& messages, QWidget* parent)
    : QWidget(parent),
      m_id(id),
      m_toggleKey(toggleKey),
      m_keys(keys),
      m_prefs(prefs),
      m_messages(messages),
      m_edit(named(new QKeySequenceEdit, toggleKey ? "ToggleHotKey" : "ConfirmHotKey")),
      m_button(named(new QPushButton(caption), toggleKey ? "ToggleHotKeyRegister" : "ConfirmHotKeyRegister")) {
    m_edit->setToolTip(kHotKeyHint);
    connect(m_edit, &QKeySequenceEdit::editingFinished, this, &HotKeyField::edited);
    m_button->setCheckable(true);
    // clicked passes the button's new checked state; byUser true lets setRegistered report the
    // outcome to the user.
    connect(m_button, &QPushButton::clicked, this, [this](bool down) { setRegistered(down, true); });
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(m_edit, 1);
    h->addWidget(m_button);
}

int HotKeyField::word() const {
    return m_toggleKey ? m_prefs->hotKey : m_prefs->confirmSavingHotKey;
}

void HotKeyField::load() {
    m_edit->setKeySequence(platform::HotKeyWord::toSequence(word()));
}

void HotKeyField::edited() {
    // One key combination only.
    if (m_edit->keySequence().count() > 1) m_edit->setKeySequence(QKeySequence(m_edit->keySequence()[0]));
    const auto w = platform::HotKeyWord::fromSequence(m_edit->keySequence());
    // A sequence that the word format cannot express leaves the stored setting unchanged, so the
    // field and the setting can differ until load() runs again.
    if (!w) return;
    m_prefs.change([toggle = m_toggleKey, w = *w](ProgramSettings& p) { (toggle ? p.hotKey : p.confirmSavingHotKey) = w; });
}

bool HotKeyField::registered() const {
    return m_button->isChecked();
}

void HotKeyField::setRegistered(bool down, bool byUser) {
    if (down) {
        // The stored word is registered, so an edit that fromSequence rejected is not what gets
        // registered.
        const auto result = m_keys.registerKey(m_id, word());
        if (result == platform::GlobalHotKeys::Result::Registered) {
            m_button->setChecked(true);
            m_edit->setEnabled(false);
            if (byUser) {
                m_messages.information(
                    QStringLiteral("Not all hotkeys are valid. Don't forget to test your hotkey before accepting it."));
            }
            return;
        }
        if (byUser) {
            m_messages.error(result == platform::GlobalHotKeys::Result::Unsupported
                                 ? QStringLiteral("System-wide hotkeys need an X11 desktop session; this one does not "
                                                  "allow them.")
                                 : QStringLiteral("That hotkey is already in use"));
        }
        m_button->setChecked(false);
        m_edit->setEnabled(true);
        // Drops any earlier registration under this id, so a failed press leaves the key
        // unregistered.
        m_keys.unregisterKey(m_id);
        return;
    }
    // Unregisters only what is registered. A failed unregister reports an error when the user
    // pressed the button, but the button and editor are still reset.
    if (m_keys.isRegistered(m_id) && !m_keys.unregisterKey(m_id) && byUser) {
        m_messages.error(QStringLiteral("Can't unregister hotkey"));
    }
    m_button->setChecked(false);
    m_edit->setEnabled(true);
}

}  // namespace vx
