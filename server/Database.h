#pragma once
// A thin RAII layer over SQLite. Every statement is prepared and takes its
// values through bound parameters; no SQL text is ever built from input.
// Prepared statements are kept for reuse, since preparing costs more than
// running most of the server's queries. A Database is used by one thread at
// a time; WAL lets readers on their own connections run beside the one
// writer. The files are the owner's only: they hold real names and ID
// numbers.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A write tried on a reading connection: the work belongs to the writer.
class WriteOnReader : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

struct FinalizeStatement {
    void operator()(sqlite3_stmt* stmt) const;
};
struct CloseDatabase {
    void operator()(sqlite3* db) const;
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

class Database;

class Statement {
public:
    Statement(Database& db, std::string sql, StatementHandle stmt);
    ~Statement();
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    template <typename... Values>
    Statement& Bind(const Values&... values) {
        int index = 1;
        (BindOne(index++, values), ...);
        return *this;
    }

    // True while a row is ready; false once the statement is done.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t Int(int column) const;
    std::optional<std::int64_t> OptionalInt(int column) const;
    std::string Text(int column) const;

private:
    void BindOne(int index, std::int64_t value);
    void BindOne(int index, int value) { BindOne(index, static_cast<std::int64_t>(value)); }
    void BindOne(int index, std::string_view value);
    void BindOne(int index, const std::string& value) { BindOne(index, std::string_view(value)); }
    void BindOne(int index, const char* value) { BindOne(index, std::string_view(value)); }
    void BindOne(int index, const std::optional<std::int64_t>& value);
    void Check(int rc, const char* what) const;

    Database* db_;
    std::string sql_;
    StatementHandle stmt_;
};

class Database {
public:
    enum class Role {
        Writer,  // no automatic checkpoints: they would stall a commit
        Reader,  // refuses writes (WriteOnReader)
        Checkpointer,
    };
    explicit Database(const std::string& path, Role role = Role::Writer);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement Prepare(std::string_view sql);
    // Fixed SQL only (schema, pragmas, transaction control).
    void Exec(const char* sql);
    // Runs fixed SQL through a kept statement: no parsing on the hot path.
    void RunKept(std::string_view sql);
    // True while a transaction is open on this connection.
    bool InTransaction() const;
    std::int64_t LastInsertId() const;
    const char* LastError() const;
    // Copies what it can from the WAL without waiting for readers or the writer.
    void CheckpointPassive();

private:
    friend class Statement;
    // A finished statement goes back for the next Prepare of the same SQL.
    void Keep(std::string sql, StatementHandle stmt);

    std::unique_ptr<sqlite3, CloseDatabase> db_;
    std::unordered_map<std::string, std::vector<StatementHandle>> kept_;
};

// BEGIN IMMEDIATE (BEGIN for Kind::Read) on construction; rolls back
// unless committed. Inside an open transaction (the writer's batch) it is a
// savepoint instead: committing releases it into the batch, and a rollback
// undoes only its own work.
class Transaction {
public:
    enum class Kind { Write, Read };
    explicit Transaction(Database& db, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& db_;
    bool nested_;
    bool open_ = true;
};

}  // namespace server
