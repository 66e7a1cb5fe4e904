#pragma once

// One fuzz input read as a downloaded cheater-list page, for Zero Hour and
// for Generals. Shared by the libFuzzer target and the test that replays
// saved inputs. Returns false when an entry breaks what the lists accept:
// every identity is hexadecimal text, no name holds a control character.
#include <string>

#include "databases/CheaterListPage.h"
#include "databases/DatabaseType.h"

namespace vx::fuzz {

inline bool readCheaterPageInput(const std::string& bytes) {
    for (int game : {0, 1}) {
        const CheaterPage page = ReadCheaterPage(bytes, game);
        for (const CheaterEntry& e : page.entries) {
            if (!IsHexText(e.uid)) return false;
            for (char c : e.name) {
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
            }
        }
    }
    return true;
}

}  // namespace vx::fuzz
