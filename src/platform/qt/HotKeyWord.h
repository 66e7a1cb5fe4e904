#pragma once

#include <QKeySequence>

#include <optional>

namespace vx::platform {

// A hot key as the settings store keeps it: one word with the key's virtual
// key code in the low byte and 8192 Shift, 16384 Ctrl, 32768 Alt on top
// (Ctrl+Shift+F2 is 24689).
struct HotKeyWord {
    static constexpr int kShift = 8192;
    static constexpr int kCtrl = 16384;
    static constexpr int kAlt = 32768;

    // The key part of a word: what is left of it without the three modifiers.
    static int keyOf(int word) { return word & 4095; }
    // The key sequence an edit shows; empty when the key is not known.
    static QKeySequence toSequence(int word);
    // The word of a sequence's first key; nullopt for keys without a code.
    static std::optional<int> fromSequence(const QKeySequence& sequence);
    // The X11 key symbol of a virtual key code; nullopt when unknown.
    static std::optional<unsigned long> keysymOf(int virtualKey);
};

}  // namespace vx::platform
