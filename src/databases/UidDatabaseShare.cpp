/*
 * Packs a game's UID list into a zip archive for other players and reads such an archive back.
 * Export reads Databases/<code>/UID.xml under the program folder, writes it as the archive's only
 * entry into a temporary file beside the destination, and renames that file over the destination.
 * Import reads the archive file, capped in size, into memory and passes the bytes to
 * ImportSharedUidArchive. That function finds the one entry that SharedUidEntryName names, checks
 * it, parses it as XML and merges it into the store. Failures come back as ShareResult messages.
 */
#include "databases/UidDatabaseShare.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <memory>

#include "core/RegularFile.h"
#include "core/ZipHandles.h"
#include "databases/DatabaseImports.h"
#include "databases/DatabaseXml.h"
#include "databases/PlayerDatabases.h"
#include "replays/GameCatalogue.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// A shared database larger than this is not a UID list anyone plays with.
constexpr zip_uint64_t kMaxEntry = 64u * 1024u * 1024u;


// An archive is read whole into memory first; one far larger than its one
// entry may be is not a shared database.
constexpr std::uint64_t kMaxArchive = 2 * kMaxEntry;

// The whole file goes into bytes; on failure bytes is left as it was.
bool readWhole(const fs::path& file, std::string& bytes) {
    RegularFileRead read = ReadRegularFile(file);
    if (!read.ok) return false;
    bytes = std::move(read.bytes);
    return true;
}

}  // namespace

std::string SharedUidEntryName(const std::string& code) { return "Databases/" + code + "/UID.xml"; }

ShareResult ExportUidDatabase(const fs::path& home, const std::string& code, const fs::path& zipPath) {
    ShareResult r;
    const fs::path source = home / "Databases" / code / "UID.xml";
    std::error_code ec;
    std::string bytes;
    if (!fs::is_regular_file(source, ec) || !readWhole(source, bytes)) {
        r.message = "File " + source.string() + " was not found";
        return r;
    }
    const std::string failed = "Cannot write " + zipPath.string();

    // Build the archive beside the destination, then move it into place.
    fs::path folder = zipPath.parent_path();
    if (folder.empty()) folder = ".";
    // mkstemp fills in the XXXXXX suffix, and with the leading dot this gives a unique temporary
    // name in the destination's own folder, so the final rename stays inside that folder.
    std::string pattern = (folder / ("." + zipPath.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        r.message = failed;
        return r;
    }
    ::close(fd);
    const fs::path temp = pattern;

    int error = 0;
    ZipArchivePtr archive(zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    bool written = false;
    if (archive) {
        // The entry reads straight from bytes without a copy, so bytes must stay alive until
        // zip_close has written the archive.
        zip_source_t* src = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
        if (src != nullptr) {
            if (zip_file_add(archive.get(), SharedUidEntryName(code).c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
                // A source that zip_file_add refused still belongs to the caller and is freed
                // here.
                zip_source_free(src);
            } else {
                written = zip_close(archive.get()) == 0;
                // A successful zip_close frees the archive itself, so the handle is released
                // rather than closed a second time.
                if (written) archive.release();
            }
        }
    }
    if (!written) {
        // The archive handle is dropped before its temporary file is removed.
        archive.reset();
        fs::remove(temp, ec);
        r.message = failed;
        return r;
    }
    fs::rename(temp, zipPath, ec);
    if (ec) {
        fs::remove(temp, ec);
        r.message = failed;
        return r;
    }
    r.ok = true;
    r.message = "File .\\Databases\\" + code + "\\UID.xml successfully zipped.";
    return r;
}

ShareResult ImportSharedUidDatabase(PlayerDatabases& store, int game, const fs::path& zipPath) {
    // Reading is capped at kMaxArchive; read.missing tells a missing file apart from one that
    // could not be read.
    RegularFileRead read = ReadRegularFile(zipPath, kMaxArchive);
    if (!read.ok) {
        ShareResult r;
        r.message = zipPath.string() + (read.missing ? " was not found" : " cannot be read: " + read.why);
        return r;
    }
    return ImportSharedUidArchive(store, game, read.bytes, zipPath.string());
}

ShareResult ImportSharedUidArchive(PlayerDatabases& store, int game, std::string_view archiveBytes,
                                   const std::string& label) {
    ShareResult r;
    const std::string code = store.games()[game].Code;
    const fs::path zipPath = label;
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The archive is opened over archiveBytes without a copy. When opening fails, the source was
    // not taken over and is freed here.
    zip_source_t* source = zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &zipError);
    ZipArchivePtr archive(source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr);
    if (!archive && source != nullptr) zip_source_free(source);
    zip_error_fini(&zipError);
    if (!archive) {
        r.message = zipPath.string() + " is not a zip archive";
        return r;
    }
    const std::string name = SharedUidEntryName(code);
    // Only the exact name counts; "..", absolute and backslash forms are
    // other entries and are never read.
    const zip_int64_t index = zip_name_locate(archive.get(), name.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        r.message = zipPath.string() + " holds no " + name;
        return r;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        r.message = zipPath.string() + " is damaged";
        return r;
    }
    // Encryption and size are checked only when zip_stat filled them in, as the valid bits show.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
        r.message = name + " in " + zipPath.string() + " is encrypted";
        return r;
    }
    if ((st.valid & ZIP_STAT_SIZE) != 0 && st.size > kMaxEntry) {
        r.message = name + " in " + zipPath.string() + " is too large";
        return r;
    }
    ZipFilePtr entry(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
    if (!entry) {
        r.message = zipPath.string() + " is damaged";
        return r;
    }
    // The stated size is not trusted: read at most one byte past the cap.
    std::string bytes;
    char buf[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buf, sizeof buf);
        if (n < 0) {
            r.message = zipPath.string() + " is damaged";
            return r;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
        // Reading stops as soon as the collected bytes pass kMaxEntry, whatever size the entry
        // claimed.
        if (bytes.size() > kMaxEntry) {
            r.message = name + " in " + zipPath.string() + " is too large";
            return r;
        }
    }
    entry.reset();

    const XmlImportRecords parsed = ParseImportXml(std::move(bytes));
    // An entry that parses as another list type is refused with the same message as damaged XML.
    if (parsed.status != XmlImportRecords::Status::Ok || parsed.type != DbType::Uid) {
        r.message = "Invaild Database XML file!(" + zipPath.string() + ")";
        return r;
    }
    // The game's databases must be in use; this is checked only after the XML has parsed.
    if (!store.checked(game)) {
        r.message = "The " + code + " databases are not in use";
        return r;
    }
    r.added = ImportDatabaseRecords(store, parsed, game, "of " + zipPath.filename().string(), zipPath.string());
    // ok holds only when ImportDatabaseRecords returned a count of zero or more.
    r.ok = r.added >= 0;
    return r;
}

}  // namespace vx
