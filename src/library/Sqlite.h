#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vx::sqlite {

// What SQLite said went wrong, with the statement or step it was about.
class Error : public std::runtime_error {
public:
    Error(const std::string& what, int code) : std::runtime_error(what), m_code(code) {}
    int code() const { return m_code; }
    // The file is not a database, or a damaged one.
    bool damaged() const;

private:
    int m_code;
};

class Database;

// One prepared statement: bind by position (from 1), step, read columns
// (from 0). Reset to run it again.
class Statement final {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, std::string_view text);
    Statement& bindBlob(int index, std::string_view bytes);
    Statement& bindNull(int index);

    // true while a row is there; false once done.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    // The same without a copy; valid until the next step or reset.
    std::string_view textView(int column) const;
    std::string_view blob(int column) const;
    bool isNull(int column) const;

private:
    Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// One connection to a database file.
class Database final {
public:
    // Opens (creating) the file; throws Error.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(std::string_view sql);
    // How long a write waits for another writer before it gives up.
    void setBusyTimeout(int milliseconds);
    std::int64_t lastInsertId() const;
    int changes() const;
    sqlite3* handle() const { return m_db; }
    [[noreturn]] void fail(const std::string& what, int code) const;

private:
    sqlite3* m_db = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back unless committed.
class Transaction final {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

}  // namespace vx::sqlite
