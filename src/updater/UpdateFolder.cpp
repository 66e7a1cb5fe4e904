/*
 * Keeps a site answer under the program folder's Updates folder as temp.ini and temp.htm, removes
 * those files again, and swaps a program for its "<name>.new" copy. Every filesystem call uses the
 * error_code overloads, so failures come back as a message or false, never as an exception.
 */
#include "updater/UpdateFolder.h"

#include <fstream>

namespace vx {

namespace fs = std::filesystem;

namespace {

// Written under a temporary name and renamed into place.
std::string writeWhole(const fs::path& file, const std::string& bytes) {
    const fs::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(part, ec);
            return "Cannot write " + file.string();
        }
    }
    std::error_code ec;
    fs::rename(part, file, ec);
    if (ec) {
        fs::remove(part, ec);
        return "Cannot write " + file.string();
    }
    return {};
}

}  // namespace

fs::path UpdatesFolder(const fs::path& programFolder) {
    return programFolder / "Updates";
}

std::string StoreAnswer(const fs::path& programFolder, const UpdateAnswer& answer) {
    const fs::path folder = UpdatesFolder(programFolder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories' own result is not used; what counts is whether a directory exists
    // afterwards, which also accepts one that was already there.
    if (!fs::is_directory(folder, ec)) return "Cannot create " + folder.string();
    const fs::path htm = folder / "temp.htm";
    if (answer.description) {
        // temp.htm is written first; when it fails, temp.ini is not touched.
        if (std::string e = writeWhole(htm, *answer.description); !e.empty()) return e;
    } else {
        fs::remove(htm, ec);
    }
    return writeWhole(folder / "temp.ini", answer.text);
}

void RemoveAnswerFiles(const fs::path& programFolder) {
    std::error_code ec;
    fs::remove(UpdatesFolder(programFolder) / "temp.htm", ec);
    fs::remove(UpdatesFolder(programFolder) / "temp.ini", ec);
}

bool ReplaceWithNewCopy(const fs::path& program) {
    const fs::path fresh = program.string() + ".new";
    std::error_code ec;
    if (!fs::is_regular_file(fresh, ec)) return false;
    fs::rename(fresh, program, ec);
    return !ec;
}

}  // namespace vx
