/*
 * Wraps the SQLite C API in throwing owners: Database holds a connection, Statement holds one
 * prepared statement and refers back to its Database for error text, and Transaction holds a BEGIN
 * IMMEDIATE that is rolled back unless committed. Failed opens, prepares, binds, steps and execs
 * throw Error with the SQLite code. A Database must outlive its Statements and Transactions. It is
 * opened without a mutex, so one thread at a time uses it.
 */
#include "library/Sqlite.h"

#include <sqlite3.h>

namespace vx::sqlite {

bool Error::damaged() const {
    // Extended result codes are switched on in the constructor, so the code may be an extended
    // one. Its low byte is the primary code; for example, SQLITE_CORRUPT_VTAB reduces to
    // SQLITE_CORRUPT.
    const int primary = m_code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Database::Database(const std::filesystem::path& file) {
    const int rc = sqlite3_open_v2(file.c_str(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle that holds the message, and that handle is closed
        // before the throw. Without a handle only the code's generic text is left.
        const std::string why = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw Error("cannot open " + file.string() + ": " + why, rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
}

Database::~Database() {
    sqlite3_close_v2(m_db);
}

void Database::fail(const std::string& what, int code) const {
    throw Error(what + ": " + sqlite3_errmsg(m_db), code);
}

void Database::exec(std::string_view sql) {
    // A string_view need not end in a 0 byte, but sqlite3_exec needs one, and the copy adds it.
    // Every statement in the text runs in turn.
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string why = message != nullptr ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw Error(why, rc);
    }
}

void Database::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(m_db, milliseconds);
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const {
    return sqlite3_changes(m_db);
}

Statement::Statement(Database& db, std::string_view sql) : m_db(db) {
    // The explicit length lets a view without a terminator be prepared. Only the first statement
    // in the text is compiled.
    const int rc = sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) db.fail("cannot prepare " + std::string(sql), rc);
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement& Statement::bind(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK) m_db.fail("cannot bind", rc);
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away once bind
    // returns.
    const int rc = sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) m_db.fail("cannot bind", rc);
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    const int rc = sqlite3_bind_blob64(m_stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) m_db.fail("cannot bind", rc);
    return *this;
}

Statement& Statement::bindNull(int index) {
    const int rc = sqlite3_bind_null(m_stmt, index);
    if (rc != SQLITE_OK) m_db.fail("cannot bind", rc);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    m_db.fail("cannot run " + std::string(sqlite3_sql(m_stmt)), rc);
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    // Clearing the bindings means a reused statement must bind every parameter again; one left
    // unbound reads as NULL.
    sqlite3_clear_bindings(m_stmt);
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::string_view Statement::textView(int column) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (t == nullptr) return {};
    return std::string_view(t, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
}

std::string Statement::text(int column) const {
    // The text is fetched before its length, so the byte count describes the converted text. A
    // NULL column gives an empty string, the same as empty text.
    const auto* p = sqlite3_column_text(m_stmt, column);
    const int n = sqlite3_column_bytes(m_stmt, column);
    return p == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
}

std::string_view Statement::blob(int column) const {
    const void* p = sqlite3_column_blob(m_stmt, column);
    const int n = sqlite3_column_bytes(m_stmt, column);
    return p == nullptr ? std::string_view() : std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n));
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& db) : m_db(db) {
    // IMMEDIATE takes the write lock at once, so a competing writer shows up here, after the busy
    // timeout, rather than at the first write.
    m_db.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!m_done) {
        // A destructor must not throw, so a failing rollback is swallowed.
        try {
            m_db.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    m_db.exec("COMMIT");
    // This is set only after COMMIT succeeds, so a failed commit still gets the rollback on
    // destruction.
    m_done = true;
}

}  // namespace vx::sqlite
