/*
 * Reads and writes the player-list XML files. Bytes come from a regular file and are turned into
 * UTF-8, with legacy code-page files converted, then parsed with pugixml. Each root child is a
 * record block whose first child holds the UID and whose later siblings hold the names. The table
 * reader builds head and alias rows and gives up on the first damaged block; the import reader
 * keeps every name paired with its UID. Saving formats a table back into that shape, then replaces
 * the backup and the file, each by one rename.
 */
#include "databases/DatabaseXml.h"

#include <sstream>

#include <pugixml.hpp>

#include "core/RegularFile.h"
#include "core/Text.h"

namespace vx {

namespace {

// Only a regular file is read, and opening never waits (a pipe in the
// file's place reads as a missing file).
std::string readBytes(const std::filesystem::path& file, bool& ok) {
    RegularFileRead read = ReadRegularFile(file);
    ok = read.ok;
    return std::move(read.bytes);
}

// Files written by older programs may be declared in a Windows code page;
// they are read as that page, whatever bytes they hold.
std::string toUtf8Document(std::string bytes) {
    // rfind starting at 200 finds the last "?>" that begins at or before byte 200, so only a
    // declaration near the start is looked at.
    const std::size_t declEnd = bytes.rfind("?>", 200);
    if (bytes.rfind("<?xml", 0) == 0 && declEnd != std::string::npos) {
        // Lowered so that "Windows-1252" or "ISO-8859-1" in any case still matches.
        const std::string decl = text::toLower(bytes.substr(0, declEnd));
        const std::size_t enc = decl.find("encoding");
        if (enc != std::string::npos) {
            const bool legacy = decl.find("windows-1252", enc) != std::string::npos ||
                                decl.find("iso-8859-1", enc) != std::string::npos ||
                                decl.find("latin1", enc) != std::string::npos;
            if (legacy) {
                // The old declaration is dropped and a UTF-8 one put in its place, since the body
                // is handed to the parser as UTF-8.
                std::string body = bytes.substr(declEnd + 2);
                // Decode as Windows-1252 byte by byte (fromAnsi keeps valid
                // UTF-8, which a pure ASCII body is either way).
                std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
                out += text::isValidUtf8(body) ? body : text::fromAnsi(body);
                return out;
            }
        }
    }
    // Without a legacy declaration, bytes that are not valid UTF-8 are still converted from the
    // code page, and the declaration is left as it was.
    return text::isValidUtf8(bytes) ? bytes : text::fromAnsi(bytes);
}

// Whitespace-only text is kept where it is a node's only child (a description of " ").
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// The value of a node's first child node ("" when there is none).
std::string firstChildValue(const pugi::xml_node& node) {
    const pugi::xml_node c = node.first_child();
    return c ? std::string(c.value()) : std::string();
}

// present tells an absent Desc element from an empty one; text().get() gives "" for an element
// without text.
std::string descText(const pugi::xml_node& nameNode, bool& present) {
    const pugi::xml_node d = nameNode.child("Desc");
    present = static_cast<bool>(d);
    return d ? std::string(d.text().get()) : std::string();
}

// The first node of the document that is an element (the declaration and
// anything before the root are not records).
pugi::xml_node documentElement(const pugi::xml_document& doc) {
    return doc.document_element();
}

}  // namespace

XmlReadResult ParseDatabaseXml(std::string bytes, DbType type) {
    XmlReadResult result;
    pugi::xml_document doc;
    const std::string utf8 = toUtf8Document(std::move(bytes));
    // The encoding is forced to UTF-8 because toUtf8Document has already converted the bytes,
    // whatever their declaration says.
    const pugi::xml_parse_result parsed = doc.load_buffer(utf8.data(), utf8.size(), kParseOptions,
                                                          pugi::encoding_utf8);
    if (!parsed) {
        result.status = XmlReadResult::Status::Damaged;
        return result;
    }
    const pugi::xml_node root = documentElement(doc);
    // The root must carry the type's name: for example, a "UID" file read as Special gives
    // WrongRoot.
    if (!root || std::string_view(root.name()) != DbTypeName(type)) {
        result.status = XmlReadResult::Status::WrongRoot;
        return result;
    }
    for (const pugi::xml_node& block : root.children()) {
        const pugi::xml_node uidNode = block.first_child();
        if (!uidNode) {
            // The message names the last UID and name that were read.
            result.status = XmlReadResult::Status::Damaged;
            // The rows and the count read so far are dropped, so a damaged file gives no partial
            // table.
            result.rows.clear();
            result.names = 0;
            return result;
        }
        // For a text child this is its text; an element in the UID's place gives an empty value.
        result.failedUid = uidNode.value();
        bool first = true;
        for (pugi::xml_node nameNode = uidNode.next_sibling(); nameNode;
             nameNode = nameNode.next_sibling()) {
            const std::string name = firstChildValue(nameNode);
            result.failedName = name;
            if (text::trim(name).empty()) continue;
            DbRow row;
            // Only the first non-blank name takes the UID, and later names become " " alias rows,
            // so a block whose first names are blank still starts with a head row.
            row.uid = first ? result.failedUid : std::string(" ");
            row.name = name;
            if (type == DbType::Special) {
                bool present = false;
                row.desc = descText(nameNode, present);
                // A special-list name without a Desc element, or with an empty one, reads as "-";
                // a Desc of " " is kept, thanks to parse_ws_pcdata_single.
                if (!present || row.desc.empty()) row.desc = "-";
            }
            result.rows.push_back(std::move(row));
            ++result.names;
            first = false;
        }
    }
    return result;
}

XmlReadResult ReadDatabaseXml(const std::filesystem::path& file, DbType type) {
    bool ok = false;
    std::string bytes = readBytes(file, ok);
    if (!ok) {
        XmlReadResult r;
        r.status = XmlReadResult::Status::Missing;
        return r;
    }
    return ParseDatabaseXml(std::move(bytes), type);
}

XmlImportRecords ParseImportXml(std::string bytes) {
    XmlImportRecords result;
    pugi::xml_document doc;
    const std::string utf8 = toUtf8Document(std::move(bytes));
    const pugi::xml_parse_result parsed = doc.load_buffer(utf8.data(), utf8.size(), kParseOptions,
                                                          pugi::encoding_utf8);
    if (!parsed) {
        result.status = XmlImportRecords::Status::Damaged;
        return result;
    }
    const pugi::xml_node root = documentElement(doc);
    bool known = false;
    for (DbType t : kDbTypes) {
        // Roots are tried in kDbTypes order; a document with no root element also ends as
        // UnknownType.
        if (root && std::string_view(root.name()) == DbTypeName(t)) {
            result.type = t;
            known = true;
            break;
        }
    }
    if (!known) {
        result.status = XmlImportRecords::Status::UnknownType;
        return result;
    }
    for (const pugi::xml_node& block : root.children()) {
        const pugi::xml_node uidNode = block.first_child();
        // Unlike the table reader, records already collected stay in the result beside the Damaged
        // status.
        if (!uidNode) {
            result.status = XmlImportRecords::Status::Damaged;
            return result;
        }
        for (pugi::xml_node nameNode = uidNode.next_sibling(); nameNode;
             nameNode = nameNode.next_sibling()) {
            XmlImportRecords::Record rec;
            // Every name record repeats its block's UID, and blank names are kept.
            rec.uid = uidNode.value();
            rec.name = firstChildValue(nameNode);
            if (result.type == DbType::Special) {
                bool present = false;
                rec.desc = descText(nameNode, present);
                // Only a missing Desc becomes "-"; an empty one stays empty.
                if (!present) rec.desc = "-";
            }
            result.records.push_back(std::move(rec));
        }
    }
    return result;
}

XmlImportRecords ReadImportXml(const std::filesystem::path& file) {
    bool ok = false;
    std::string bytes = readBytes(file, ok);
    if (!ok) {
        XmlImportRecords r;
        r.status = XmlImportRecords::Status::Missing;
        return r;
    }
    return ParseImportXml(std::move(bytes));
}

std::string FormatDatabaseXml(const DatabaseTable& table) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(std::string(DbTypeName(table.type())).c_str());
    const bool special = table.columnCount() > 2;
    bool valid = false;
    int idCounter = 1;
    int nameCounter = 0;
    pugi::xml_node block;
    char tag[32];
    for (const DbRow& r : table.rows()) {
        // This check comes before the UID test, so a head row with a blank name opens no block,
        // and its aliases join the previous valid block or are dropped when there is none.
        if (text::trim(r.name).empty()) continue;
        // A non-blank UID starts a block only when valid; an invalid one clears valid, so its rows
        // are left out until the next valid head. Example: "1A"/x, " "/y, "zz"/w, " "/v writes ID1
        // with Plr1 x and Plr2 y only.
        if (!text::trim(r.uid).empty()) {
            valid = IsValidUid(r.uid);
            if (valid) {
                // Blocks are numbered ID1, ID2 and so on in output order, and names Plr1 onward
                // restart in each block; the readers go by position, not by these numbers.
                std::snprintf(tag, sizeof tag, "ID%d", idCounter++);
                block = root.append_child(tag);
                block.append_child(pugi::node_pcdata).set_value(r.uid.c_str());
                nameCounter = 0;
            }
        }
        if (!valid) continue;
        std::snprintf(tag, sizeof tag, "Plr%d", ++nameCounter);
        pugi::xml_node name = block.append_child(tag);
        name.append_child(pugi::node_pcdata).set_value(r.name.c_str());
        if (special) {
            // A blank description is written as " " so that Desc keeps a text child, which the
            // reader keeps as " ".
            const std::string desc = text::trim(r.desc).empty() ? std::string(" ") : r.desc;
            name.append_child("Desc").append_child(pugi::node_pcdata).set_value(desc.c_str());
        }
    }
    std::ostringstream out;
    // format_raw writes no indentation, and the declaration is prepended by hand below.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + out.str();
}

std::string WriteDatabaseFile(const std::filesystem::path& file, const std::filesystem::path& backup,
                              const std::string& bytes, bool refreshBackup, const SaveStepHook& step) {
    namespace fs = std::filesystem;
    auto reached = [&](SaveStep s) {
        if (step) step(s);
    };
    std::string why;
    // The new bytes go to a ".saving" sibling first; an empty path means that failed, and why
    // holds the reason while the file is untouched.
    const fs::path temp = WriteTemporarySibling(file, bytes, ".saving", why);
    if (temp.empty()) return why;
    reached(SaveStep::TemporaryWritten);
    std::error_code ec;
    if (refreshBackup && fs::is_regular_file(file, ec)) {
        // The backup is replaced by one rename as well, so that some complete
        // backup exists at every moment.
        const fs::path fresh = backup.string() + ".new";
        fs::remove(fresh, ec);
        // A hard link gives the fresh backup the current file's content without copying; if
        // linking fails, a copy is made instead.
        fs::create_hard_link(file, fresh, ec);
        if (ec) fs::copy_file(file, fresh, fs::copy_options::overwrite_existing, ec);
        if (!ec) {
            reached(SaveStep::BackupLinked);
            fs::rename(fresh, backup, ec);
            // A failed rename removes the ".new" file and leaves the old backup in place, and the
            // save goes on.
            if (ec) fs::remove(fresh, ec);
            reached(SaveStep::BackupReplaced);
        }
    }
    // This is the only step whose failure ends the save with an error: the temporary file is
    // removed and the original stays.
    fs::rename(temp, file, ec);
    if (ec) {
        why = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return why;
    }
    SyncFolder(file.parent_path());
    reached(SaveStep::FileReplaced);
    return {};
}

}  // namespace vx
