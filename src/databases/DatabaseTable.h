#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "databases/DatabaseType.h"

namespace vx {

// One row of a player list: identity, name and (special list) description,
// with a background colour that is shown but never saved.
struct DbRow {
    std::string uid;
    std::string name;
    std::string desc;
    std::uint32_t colour = kNoColour;

    bool operator==(const DbRow& o) const {
        return uid == o.uid && name == o.name && desc == o.desc;
    }
};

// A player list in table order. A head row's UID cell holds the identity
// (first character not a space); an alias row's UID cell is exactly " " and
// belongs to the head above it. The rules work on row positions; indexes kept
// in step with every change answer their questions without scanning.
class DatabaseTable final {
public:
    explicit DatabaseTable(DbType type);
    ~DatabaseTable();
    DatabaseTable(const DatabaseTable&) = delete;
    DatabaseTable& operator=(const DatabaseTable&) = delete;

    DbType type() const { return m_type; }
    int columnCount() const { return m_type == DbType::Special ? 3 : 2; }
    std::size_t rowCount() const { return m_count; }
    const DbRow& row(std::size_t index) const;
    // Cell of column 0 (UID), 1 (name) or 2 (description).
    const std::string& cell(std::size_t index, int column) const;
    std::vector<DbRow> rows() const;

    void setCell(std::size_t index, int column, std::string value);
    void setColour(std::size_t index, std::uint32_t colour);
    void appendRow(DbRow row);
    void insertRow(std::size_t index, DbRow row);
    void deleteRow(std::size_t index);
    void clear();
    // A copy of the rows (colours and the modified flag included) with indexes of its own.
    std::unique_ptr<DatabaseTable> clone() const;
    // Takes the content of other (of the same type), which gets this one's:
    // the table stays the same object for whoever shows it.
    void takeContentOf(DatabaseTable& other);
    // Replaces the whole content (one index rebuild).
    void assign(std::vector<DbRow> rows);

    // Find row: from firstRow on, the first row whose cell of column, in upper
    // case, equals needle or (contains) holds it; for column 0 with a prefix
    // length only the cell's first prefixLength characters are searched.
    // needle is already upper case. -1 when none.
    long findRow(int column, std::size_t firstRow, std::size_t prefixLength, bool contains,
                 std::string_view needle) const;

    // The first row whose UID cell, in upper case, equals upperUid (a head row).
    std::optional<std::size_t> findUpperUid(std::string_view upperUid) const;
    // The first head row whose UID cell equals uid exactly.
    std::optional<std::size_t> findHead(std::string_view uid) const;
    // Head rows whose UID's first four characters, in upper case, are prefix
    // (four characters), in table order.
    std::vector<std::size_t> headsWithPrefix(std::string_view upperPrefix) const;
    // Whether some row lies in a block whose prefix (the first four characters
    // of its head's UID) is prefix and whose name equals upperName in upper case.
    bool hasNameInPrefix(std::string_view prefix, std::string_view upperName) const;

    static bool isHeadUid(std::string_view uid) { return !uid.empty() && uid.front() != ' '; }
    static bool isAliasUid(std::string_view uid) { return uid == " "; }

    bool modified = false;

private:
    struct Chunk;
    struct Node {
        DbRow data;
        Chunk* chunk = nullptr;
        std::uint32_t offset = 0;
        std::string blockPrefix;  // prefix of the block the row lies in
    };
    struct Chunk {
        std::vector<std::unique_ptr<Node>> rows;
        std::size_t start = 0;
        std::size_t indexInTable = 0;
    };

    Node* nodeAt(std::size_t index) const;
    std::size_t positionOf(const Node* node) const;
    Node* nextNode(const Node* node) const;
    // Every change leaves the chunk starts right, so that reading a table
    // never writes to it (readers on two threads at once are safe).
    void refreshStarts();
    void insertNode(std::size_t index, std::unique_ptr<Node> node);
    std::unique_ptr<Node> removeNode(std::size_t index);

    void indexHead(Node* n);
    void unindexHead(Node* n);
    void countName(const Node* n, int delta);
    // Gives the rows after `from` up to the next head the prefix `prefix`.
    void setFollowingPrefix(Node* from, const std::string& prefix);
    std::string prefixAbove(std::size_t index) const;
    void rebuildIndexes();

    DbType m_type;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::size_t m_count = 0;
    bool m_startsDirty = false;
    std::unordered_multimap<std::string, Node*> m_upperUid;  // heads by upper-case UID
    std::unordered_multimap<std::string, Node*> m_prefix;    // heads by upper-case first four
    std::unordered_map<std::string, int> m_names;            // block prefix + name (UID lists)
};

}  // namespace vx
