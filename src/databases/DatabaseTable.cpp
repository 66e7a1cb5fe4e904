/*
 * Stores a table's rows as a chunked list. Each row lives in a Node owned by a Chunk, and each
 * chunk records the position of its first row. A position is found by binary search over those
 * starts, and an insert or delete shifts offsets in only one chunk. Each node caches blockPrefix,
 * the first four UID characters of its block's head. Alongside, the table keeps hash indexes of
 * upper-cased head UIDs and their four-character prefixes, and, for Uid tables only, counts of
 * prefix-plus-name keys. Each edit updates these in step with the rows.
 */
#include "databases/DatabaseTable.h"

#include <algorithm>
#include <stdexcept>

#include "core/Text.h"

namespace vx {

namespace {

// Rows per chunk when assign builds the table. insertNode splits a chunk in half once it holds
// more than twice this many.
constexpr std::size_t kChunkRows = 256;

// A UID shorter than four characters gives its whole length, and the prefix keeps the UID's case.
std::string prefixOf(std::string_view uid) {
    return std::string(uid.substr(0, 4));
}

// The 0x1F separator keeps prefix and name apart within one key. So prefix "AB" with name "CD"
// differs from prefix "ABC" with name "D".
std::string nameKey(std::string_view prefix, std::string_view upperName) {
    std::string key;
    key.reserve(prefix.size() + 1 + upperName.size());
    key.append(prefix);
    key.push_back('\x1f');
    key.append(upperName);
    return key;
}

// Several nodes may share one key, for example heads with the same UID. Only the entry pointing at
// node is erased.
template <typename Map>
void eraseEntry(Map& map, const std::string& key, const void* node) {
    auto [first, last] = map.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second == node) {
            map.erase(it);
            return;
        }
    }
}

}  // namespace

DatabaseTable::DatabaseTable(DbType type) : m_type(type) {}
DatabaseTable::~DatabaseTable() = default;

// Recomputes chunk starts and chunk indexes only when a structural change has marked them dirty.
// nodeAt, positionOf and nextNode all rely on these being current.
void DatabaseTable::refreshStarts() {
    if (!m_startsDirty) return;
    std::size_t start = 0;
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        m_chunks[i]->start = start;
        m_chunks[i]->indexInTable = i;
        start += m_chunks[i]->rows.size();
    }
    m_startsDirty = false;
}

// upper_bound finds the first chunk that starts after index, and the chunk before it holds the
// row. With starts 0, 256 and 512, index 300 falls in the second chunk at offset 44.
DatabaseTable::Node* DatabaseTable::nodeAt(std::size_t index) const {
    if (index >= m_count) throw std::out_of_range("database row");
    auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), index,
                               [](std::size_t i, const std::unique_ptr<Chunk>& c) { return i < c->start; });
    const Chunk& c = **(it - 1);
    return c.rows[index - c.start].get();
}

// Valid only while the chunk starts are fresh; each structural change ends with refreshStarts.
std::size_t DatabaseTable::positionOf(const Node* node) const {
    return node->chunk->start + node->offset;
}

// Skips empty chunks, and returns nullptr after the last row.
DatabaseTable::Node* DatabaseTable::nextNode(const Node* node) const {
    const Chunk* c = node->chunk;
    if (node->offset + 1 < c->rows.size()) return c->rows[node->offset + 1].get();
    for (std::size_t i = c->indexInTable + 1; i < m_chunks.size(); ++i) {
        if (!m_chunks[i]->rows.empty()) return m_chunks[i]->rows.front().get();
    }
    return nullptr;
}

const DbRow& DatabaseTable::row(std::size_t index) const {
    return nodeAt(index)->data;
}

const std::string& DatabaseTable::cell(std::size_t index, int column) const {
    const DbRow& r = row(index);
    // Any column other than 0 or 1 reads the description.
    return column == 0 ? r.uid : (column == 1 ? r.name : r.desc);
}

std::vector<DbRow> DatabaseTable::rows() const {
    std::vector<DbRow> out;
    out.reserve(m_count);
    for (const auto& c : m_chunks) {
        for (const auto& n : c->rows) out.push_back(n->data);
    }
    return out;
}

// The first insert into a table with no chunks creates its only chunk.
void DatabaseTable::insertNode(std::size_t index, std::unique_ptr<Node> node) {
    if (m_chunks.empty()) {
        m_chunks.push_back(std::make_unique<Chunk>());
        m_startsDirty = true;
    }
    refreshStarts();
    Chunk* chunk = nullptr;
    std::size_t offset = 0;
    // An index at or past the end appends to the last chunk.
    if (index >= m_count) {
        chunk = m_chunks.back().get();
        offset = chunk->rows.size();
    } else {
        auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), index,
                                   [](std::size_t i, const std::unique_ptr<Chunk>& c) { return i < c->start; });
        chunk = (it - 1)->get();
        offset = index - chunk->start;
    }
    node->chunk = chunk;
    chunk->rows.insert(chunk->rows.begin() + static_cast<std::ptrdiff_t>(offset), std::move(node));
    for (std::size_t k = offset; k < chunk->rows.size(); ++k) {
        chunk->rows[k]->offset = static_cast<std::uint32_t>(k);
    }
    ++m_count;
    // Example: a chunk reaching 513 rows keeps 256 and moves 257 into a new chunk placed right
    // after it. indexInTable is current here because refreshStarts ran before the insert.
    if (chunk->rows.size() > 2 * kChunkRows) {
        auto tail = std::make_unique<Chunk>();
        const std::size_t half = chunk->rows.size() / 2;
        for (std::size_t k = half; k < chunk->rows.size(); ++k) {
            Node* moved = chunk->rows[k].get();
            moved->chunk = tail.get();
            moved->offset = static_cast<std::uint32_t>(k - half);
            tail->rows.push_back(std::move(chunk->rows[k]));
        }
        chunk->rows.resize(half);
        m_chunks.insert(m_chunks.begin() + static_cast<std::ptrdiff_t>(chunk->indexInTable + 1),
                        std::move(tail));
    }
    m_startsDirty = true;
    refreshStarts();
}

std::unique_ptr<DatabaseTable::Node> DatabaseTable::removeNode(std::size_t index) {
    Node* node = nodeAt(index);
    Chunk* chunk = node->chunk;
    std::unique_ptr<Node> out = std::move(chunk->rows[node->offset]);
    chunk->rows.erase(chunk->rows.begin() + node->offset);
    for (std::size_t k = node->offset; k < chunk->rows.size(); ++k) {
        chunk->rows[k]->offset = static_cast<std::uint32_t>(k);
    }
    --m_count;
    // An emptied chunk is dropped unless it is the only one, so an empty table may keep one empty
    // chunk.
    if (chunk->rows.empty() && m_chunks.size() > 1) {
        m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(chunk->indexInTable));
    }
    m_startsDirty = true;
    refreshStarts();
    // The returned node is detached and no longer points into the table.
    out->chunk = nullptr;
    return out;
}

void DatabaseTable::indexHead(Node* n) {
    // Alias rows are never indexed, so only heads can be found by UID or prefix. UIDs shorter than
    // four characters enter the UID index but not the prefix index.
    if (!isHeadUid(n->data.uid)) return;
    const std::string upper = text::toUpper(n->data.uid);
    m_upperUid.emplace(upper, n);
    if (upper.size() >= 4) m_prefix.emplace(upper.substr(0, 4), n);
}

void DatabaseTable::unindexHead(Node* n) {
    if (!isHeadUid(n->data.uid)) return;
    const std::string upper = text::toUpper(n->data.uid);
    eraseEntry(m_upperUid, upper, n);
    if (upper.size() >= 4) eraseEntry(m_prefix, upper.substr(0, 4), n);
}

// Only Uid tables keep name counts. Each row adds one to its key, so a duplicate name in a block
// counts twice, and the key is erased when its count falls to zero.
void DatabaseTable::countName(const Node* n, int delta) {
    if (m_type != DbType::Uid) return;
    const std::string key = nameKey(n->blockPrefix, text::toUpper(n->data.name));
    if (delta > 0) {
        m_names[key] += delta;
        return;
    }
    auto it = m_names.find(key);
    if (it != m_names.end()) {
        it->second += delta;
        if (it->second <= 0) m_names.erase(it);
    }
}

void DatabaseTable::setFollowingPrefix(Node* from, const std::string& prefix) {
    // Walks the aliases after from up to the next head, moving each alias's name count to the new
    // prefix.
    for (Node* n = nextNode(from); n != nullptr && !isHeadUid(n->data.uid); n = nextNode(n)) {
        if (n->blockPrefix == prefix) break;  // the rest already carries it
        countName(n, -1);
        n->blockPrefix = prefix;
        countName(n, +1);
    }
}

// Row 0 has no row above and gets an empty prefix.
std::string DatabaseTable::prefixAbove(std::size_t index) const {
    return index == 0 ? std::string() : nodeAt(index - 1)->blockPrefix;
}

void DatabaseTable::insertRow(std::size_t index, DbRow row) {
    index = std::min(index, m_count);
    auto node = std::make_unique<Node>();
    node->data = std::move(row);
    const bool head = isHeadUid(node->data.uid);
    const std::string above = prefixAbove(index);
    // An alias takes the block prefix of the row above it, while a head takes its own prefix.
    node->blockPrefix = head ? prefixOf(node->data.uid) : above;
    Node* raw = node.get();
    insertNode(index, std::move(node));
    indexHead(raw);
    countName(raw, +1);
    // A new head takes over the aliases that now follow it, which were still counted under the
    // previous block's prefix.
    if (head) setFollowingPrefix(raw, raw->blockPrefix);
}

void DatabaseTable::appendRow(DbRow row) {
    insertRow(m_count, std::move(row));
}

void DatabaseTable::deleteRow(std::size_t index) {
    Node* n = nodeAt(index);
    const bool head = isHeadUid(n->data.uid);
    unindexHead(n);
    countName(n, -1);
    const std::string above = prefixAbove(index);
    // The successor must be found before removeNode, which detaches n from its chunk.
    Node* next = nextNode(n);
    std::unique_ptr<Node> gone = removeNode(index);
    // The rows that followed a removed head now lie in the block above.
    if (head && next != nullptr && !isHeadUid(next->data.uid) && next->blockPrefix != above) {
        countName(next, -1);
        next->blockPrefix = above;
        countName(next, +1);
        setFollowingPrefix(next, above);
    }
}

// A name change moves only its name count, and any column other than 0 or 1 sets the description
// with no index to touch.
void DatabaseTable::setCell(std::size_t index, int column, std::string value) {
    Node* n = nodeAt(index);
    if (column == 1) {
        countName(n, -1);
        n->data.name = std::move(value);
        countName(n, +1);
        return;
    }
    if (column != 0) {
        n->data.desc = std::move(value);
        return;
    }
    // A UID change can turn a head into an alias or back again, so the node leaves every index
    // under its old state and re-enters under the new one.
    const bool wasHead = isHeadUid(n->data.uid);
    unindexHead(n);
    countName(n, -1);
    n->data.uid = std::move(value);
    const bool head = isHeadUid(n->data.uid);
    n->blockPrefix = head ? prefixOf(n->data.uid) : prefixAbove(index);
    indexHead(n);
    countName(n, +1);
    // The following aliases are re-prefixed when the row is a head or was one. Either a block now
    // starts here, or the old block has ended and its aliases join the block above.
    if (head || wasHead) setFollowingPrefix(n, n->blockPrefix);
}

void DatabaseTable::setColour(std::size_t index, std::uint32_t colour) {
    nodeAt(index)->data.colour = colour;
}

// The copy is built from a copy of the rows, so it shares no nodes and its indexes are freshly
// built.
std::unique_ptr<DatabaseTable> DatabaseTable::clone() const {
    auto copy = std::make_unique<DatabaseTable>(m_type);
    copy->assign(rows());
    copy->modified = modified;
    return copy;
}

// Swaps everything except m_type, so the other table receives this table's old content and both
// keep their types.
void DatabaseTable::takeContentOf(DatabaseTable& other) {
    m_chunks.swap(other.m_chunks);
    std::swap(m_count, other.m_count);
    std::swap(m_startsDirty, other.m_startsDirty);
    m_upperUid.swap(other.m_upperUid);
    m_prefix.swap(other.m_prefix);
    m_names.swap(other.m_names);
    std::swap(modified, other.modified);
}

void DatabaseTable::clear() {
    m_chunks.clear();
    m_count = 0;
    m_startsDirty = false;
    m_upperUid.clear();
    m_prefix.clear();
    m_names.clear();
}

// Rows are split into chunks of 256, each reserving room up to the split size. Starts and indexes
// are then rebuilt in one pass.
void DatabaseTable::assign(std::vector<DbRow> rows) {
    clear();
    for (std::size_t i = 0; i < rows.size(); i += kChunkRows) {
        auto chunk = std::make_unique<Chunk>();
        const std::size_t end = std::min(rows.size(), i + kChunkRows);
        chunk->rows.reserve(kChunkRows * 2);
        for (std::size_t k = i; k < end; ++k) {
            auto node = std::make_unique<Node>();
            node->data = std::move(rows[k]);
            node->chunk = chunk.get();
            node->offset = static_cast<std::uint32_t>(k - i);
            chunk->rows.push_back(std::move(node));
        }
        m_chunks.push_back(std::move(chunk));
    }
    m_count = rows.size();
    m_startsDirty = true;
    refreshStarts();
    rebuildIndexes();
}

void DatabaseTable::rebuildIndexes() {
    m_upperUid.clear();
    m_prefix.clear();
    m_names.clear();
    m_upperUid.reserve(m_count);
    m_prefix.reserve(m_count);
    if (m_type == DbType::Uid) m_names.reserve(m_count);
    std::string prefix;
    for (const auto& c : m_chunks) {
        for (const auto& n : c->rows) {
            // Rows before the first head get an empty prefix, and each head sets the prefix
            // carried by the aliases after it.
            if (isHeadUid(n->data.uid)) prefix = prefixOf(n->data.uid);
            n->blockPrefix = prefix;
            indexHead(n.get());
            countName(n.get(), +1);
        }
    }
}

// A linear scan comparing each upper-cased cell with needle, which must already be upper-cased.
// For column 0, a prefixLength above zero compares only that many leading characters. contains
// selects a substring match instead of a whole-value match. Returns -1 when no row from firstRow
// on matches.
long DatabaseTable::findRow(int column, std::size_t firstRow, std::size_t prefixLength,
                            bool contains, std::string_view needle) const {
    for (std::size_t i = firstRow; i < m_count; ++i) {
        std::string value = text::toUpper(cell(i, column));
        if (column == 0 && prefixLength > 0 && value.size() > prefixLength) value.resize(prefixLength);
        const bool match = contains ? value.find(needle) != std::string::npos : value == needle;
        if (match) return static_cast<long>(i);
    }
    return -1;
}

// Among heads sharing the same upper-cased UID, the one highest in the table wins.
std::optional<std::size_t> DatabaseTable::findUpperUid(std::string_view upperUid) const {
    auto [first, last] = m_upperUid.equal_range(std::string(upperUid));
    std::optional<std::size_t> best;
    for (auto it = first; it != last; ++it) {
        const std::size_t pos = positionOf(it->second);
        if (!best || pos < *best) best = pos;
    }
    return best;
}

std::optional<std::size_t> DatabaseTable::findHead(std::string_view uid) const {
    auto [first, last] = m_upperUid.equal_range(text::toUpper(uid));
    std::optional<std::size_t> best;
    for (auto it = first; it != last; ++it) {
        // Unlike findUpperUid, the stored UID must equal uid exactly, case included; the
        // upper-case lookup only narrows the candidates.
        if (it->second->data.uid != uid) continue;
        const std::size_t pos = positionOf(it->second);
        if (!best || pos < *best) best = pos;
    }
    return best;
}

std::vector<std::size_t> DatabaseTable::headsWithPrefix(std::string_view upperPrefix) const {
    std::vector<std::size_t> out;
    auto [first, last] = m_prefix.equal_range(std::string(upperPrefix));
    // The positions are sorted so that they come back in table order.
    for (auto it = first; it != last; ++it) out.push_back(positionOf(it->second));
    std::sort(out.begin(), out.end());
    return out;
}

// upperName must be upper-cased, as countName stores it. prefix is matched with the case kept in
// blockPrefix, and only Uid tables hold any counts.
bool DatabaseTable::hasNameInPrefix(std::string_view prefix, std::string_view upperName) const {
    return m_names.count(nameKey(prefix, upperName)) != 0;
}

}  // namespace vx
