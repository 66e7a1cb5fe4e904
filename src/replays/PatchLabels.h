#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vx {

// Patch labels by executable id from "mods.ini" ([CODE] m<ExeId>=label),
// remembered for the run: up to 31 ids, with or without a label; a later id
// is read from the file each time it is asked for.
class PatchLabels final {
public:
    explicit PatchLabels(std::filesystem::path modsIni) : m_file(std::move(modsIni)) {}

    // The label of an executable id of a game ("" when unknown).
    std::string label(const std::string& gameCode, const std::string& exeId);
    std::size_t cached() const { return m_cache.size(); }

private:
    struct Entry {
        std::string code;
        std::string exeId;
        std::string label;
    };
    std::filesystem::path m_file;
    std::vector<Entry> m_cache;
};

}  // namespace vx
