#pragma once

// One fuzz input read as an INI file (Options.ini, mods.ini, an update
// answer). Shared by the libFuzzer target and the test that replays saved
// inputs. Returns false when the document breaks its own rules: a key it
// lists cannot be read, or a value written cannot be read back after the
// text is written out and read again.
#include <string>

#include "core/IniDocument.h"

namespace vx::fuzz {

inline bool readIniInput(const std::string& bytes) {
    IniDocument document(bytes);
    for (const std::string& section : document.sections()) {
        for (const std::string& key : document.keys(section)) {
            if (!document.read(section, key)) return false;
        }
    }
    // A value with a line break and quotes, into a section the text may hold.
    const std::string value = "two\nlines \"quoted\"";
    document.write("Global", "Fuzzed", value);
    document.write("Brand New", "Key", "x");
    const IniDocument again(document.text());
    const auto back = again.read("global", "fuzzed");
    if (!back || *back != "two lines \"quoted\"") return false;
    const auto added = again.read("brand new", "key");
    return added && *added == "x";
}

}  // namespace vx::fuzz
