/*
 * Converts between the stored hot key word and Qt key sequences. qtKeyOf and vkOf map virtual key
 * codes to Qt keys and back, first by the letter, digit, function key and keypad digit ranges and
 * then through kKeys. toSequence and fromSequence add or strip the modifier bits around that
 * mapping, carrying keypad keys as the keypad modifier.
 */
#include "platform/qt/HotKeyWord.h"

#include "platform/linux/X11Keys.h"

#include <array>

namespace vx::platform {

namespace {

struct KeyRow {
    int vk;
    Qt::Key qt;
};

// Keys that have a virtual key code; letters, digits and function keys are
// ranges handled below.
constexpr std::array<KeyRow, 37> kKeys = {{
    {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},
    {0x0D, Qt::Key_Return},       {0x13, Qt::Key_Pause},
    {0x1B, Qt::Key_Escape},       {0x20, Qt::Key_Space},
    {0x21, Qt::Key_PageUp},        {0x22, Qt::Key_PageDown},
    {0x23, Qt::Key_End},             {0x24, Qt::Key_Home},
    {0x25, Qt::Key_Left},           {0x26, Qt::Key_Up},
    {0x27, Qt::Key_Right},         {0x28, Qt::Key_Down},
    {0x2C, Qt::Key_Print},         {0x2D, Qt::Key_Insert},
    {0x2E, Qt::Key_Delete},       {0x6A, Qt::Key_Asterisk},
    {0x6B, Qt::Key_Plus},         {0x6D, Qt::Key_Minus},
    {0x6E, Qt::Key_Period},   {0x6F, Qt::Key_Slash},
    {0x90, Qt::Key_NumLock},    {0x91, Qt::Key_ScrollLock},
    {0xBA, Qt::Key_Semicolon}, {0xBB, Qt::Key_Equal},
    {0xBC, Qt::Key_Comma},         {0xBD, Qt::Key_Minus},
    {0xBE, Qt::Key_Period},       {0xBF, Qt::Key_Slash},
    {0xC0, Qt::Key_QuoteLeft},     {0xDB, Qt::Key_BracketLeft},
    {0xDC, Qt::Key_Backslash}, {0xDD, Qt::Key_BracketRight},
    {0xDE, Qt::Key_Apostrophe}, {0x03, Qt::Key_Cancel},
    {0x2F, Qt::Key_Help},
}};

// Keypad digits 0x60 to 0x69 give the same Qt digit as the main row, so 0x63 and '3' both give
// Key_3. toSequence tells them apart by adding the keypad modifier.
std::optional<Qt::Key> qtKeyOf(int vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (vk - 'A'));
    if (vk >= '0' && vk <= '9') return static_cast<Qt::Key>(Qt::Key_0 + (vk - '0'));
    if (vk >= 0x70 && vk <= 0x87) return static_cast<Qt::Key>(Qt::Key_F1 + (vk - 0x70));
    if (vk >= 0x60 && vk <= 0x69) return static_cast<Qt::Key>(Qt::Key_0 + (vk - 0x60));
    for (const KeyRow& r : kKeys) {
        if (r.vk == vk) return r.qt;
    }
    return std::nullopt;
}

// The second loop catches a key listed only in the other block: Key_Plus without the keypad flag
// still gets 0x6B, and Key_Return with it still gets 0x0D. Key_Minus picks 0xBD without the flag
// and 0x6D with it.
std::optional<int> vkOf(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return (keypad ? 0x60 : '0') + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
    // Keys found twice (on the main block and the keypad) are told apart by the keypad flag.
    for (const KeyRow& r : kKeys) {
        const bool keypadRow = r.vk >= 0x6A && r.vk <= 0x6F;
        if (r.qt == qtKey && keypadRow == keypad) return r.vk;
    }
    for (const KeyRow& r : kKeys) {
        if (r.qt == qtKey) return r.vk;
    }
    return std::nullopt;
}

}  // namespace

// Worked example: 24689 has key part 0x71, which gives F2, plus 8192 and 16384, which give Shift
// and Ctrl. A key part that maps to nothing yields an empty sequence, whatever the modifiers.
QKeySequence HotKeyWord::toSequence(int word) {
    const auto key = qtKeyOf(keyOf(word));
    if (!key) return {};
    Qt::KeyboardModifiers mods;
    if (word & kShift) mods |= Qt::ShiftModifier;
    if (word & kCtrl) mods |= Qt::ControlModifier;
    if (word & kAlt) mods |= Qt::AltModifier;
    if (keyOf(word) >= 0x60 && keyOf(word) <= 0x6F) mods |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(mods, *key));
}

std::optional<int> HotKeyWord::fromSequence(const QKeySequence& sequence) {
    if (sequence.isEmpty()) return std::nullopt;
    // Only the first combination is read. Modifiers other than Shift, Ctrl and Alt, such as Meta,
    // do not reach the word.
    const QKeyCombination combo = sequence[0];
    const auto vk = vkOf(combo.key(), combo.keyboardModifiers().testFlag(Qt::KeypadModifier));
    if (!vk) return std::nullopt;
    int word = *vk;
    if (combo.keyboardModifiers().testFlag(Qt::ShiftModifier)) word |= kShift;
    if (combo.keyboardModifiers().testFlag(Qt::ControlModifier)) word |= kCtrl;
    if (combo.keyboardModifiers().testFlag(Qt::AltModifier)) word |= kAlt;
    return word;
}

std::optional<unsigned long> HotKeyWord::keysymOf(int vk) {
    return KeysymOfVirtualKey(vk);
}

}  // namespace vx::platform
