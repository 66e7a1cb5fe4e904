#pragma once

// One fuzz input read as a downloaded cheater-list page, for Zero Hour and
// for Generals. Shared by the libFuzzer target and the test that replays
// saved inputs. Returns false when an entry breaks what the lists accept:
// every identity is hexadecimal text, no name holds a control character.
#include <string>

#include "databases/CheaterListPage.h"

namespace vx::fuzz {

inline bool readCheaterPageInput(const std::string& bytes) {
    for (int game : {0, 1}) {
        const CheaterPage page = ReadCheaterPage(bytes, game);
        for (const CheaterEntry& e : page.entries) {
            if (e.uid.empty()) return false;
            for (char c : e.uid) {
                const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                if (!hex) return false;
            }
            for (char c : e.name) {
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
            }
        }
    }
    return true;
}

}  // namespace vx::fuzz
