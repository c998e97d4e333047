#include "server/Database.h"

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace server {

void FinalizeStatement::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
void CloseDatabase::operator()(sqlite3* db) const { sqlite3_close(db); }

Statement::Statement(Database& db, std::string sql, StatementHandle stmt)
    : db_(&db), sql_(std::move(sql)), stmt_(std::move(stmt)) {}

Statement::~Statement() {
    if (!stmt_) return;  // moved from
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
    db_->Keep(std::move(sql_), std::move(stmt_));
}

void Statement::Check(int rc, const char* what) const {
    if (rc != SQLITE_OK) throw DatabaseError(std::string(what) + ": " + db_->LastError());
}

void Statement::BindOne(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(stmt_.get(), index, value), "bind");
}

void Statement::BindOne(int index, std::string_view value) {
    Check(sqlite3_bind_text(stmt_.get(), index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT),
          "bind");
}

void Statement::BindOne(int index, const std::optional<std::int64_t>& value) {
    if (value) {
        BindOne(index, *value);
    } else {
        Check(sqlite3_bind_null(stmt_.get(), index), "bind");
    }
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    if (rc == SQLITE_READONLY) throw WriteOnReader(std::string("write on a reader: ") + db_->LastError());
    throw DatabaseError(std::string("step failed: ") + db_->LastError());
}

void Statement::Run() {
    while (Step()) {
    }
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_.get(), column); }

std::optional<std::int64_t> Statement::OptionalInt(int column) const {
    if (sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(stmt_.get(), column);
}

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_.get(), column)));
}

namespace {

// SQLite gives the -wal and -shm files the database file's mode, so creating
// it 0600 covers all three; files left by an older run are narrowed too.
// An existing file is never opened here: closing any descriptor of it would
// drop this process's POSIX locks, which the connections already open rely
// on to keep another process from taking their WAL away.
void MakeOwnerOnly(const std::string& path) {
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) return;
    if (::chmod(path.c_str(), 0600) != 0 && errno == ENOENT) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);  // else SQLite reports why when it opens the file
    }
    for (const char* suffix : {"-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
}

// SQLite's memory statistics take one process-wide mutex on every allocation,
// which the event loops and the writer then queue on. Nothing reads them.
// Only possible before SQLite's first use; later it is a no-op.
void ConfigureSqliteOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    (void)configured;
}

}  // namespace

Database::Database(const std::string& path, Role role) {
    ConfigureSqliteOnce();
    MakeOwnerOnly(path);
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(handle);
    if (rc != SQLITE_OK) {
        throw DatabaseError("cannot open database " + path + ": " + (handle != nullptr ? sqlite3_errmsg(handle) : "out of memory"));
    }
    sqlite3_busy_timeout(db_.get(), 5000);
    try {
        Exec("PRAGMA foreign_keys = ON");
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = NORMAL");
        // A background connection checkpoints instead (see Checkpointer).
        sqlite3_wal_autocheckpoint(db_.get(), 0);
        if (role == Role::Reader) Exec("PRAGMA query_only = ON");
    } catch (const DatabaseError&) {
        throw DatabaseError("cannot use database " + path + ": " + LastError());
    }
}

// Kept statements are finalized before the connection closes.
Database::~Database() { kept_.clear(); }

Statement Database::Prepare(std::string_view sql) {
    std::string text(sql);
    const auto found = kept_.find(text);
    if (found != kept_.end() && !found->second.empty()) {
        StatementHandle stmt = std::move(found->second.back());
        found->second.pop_back();
        return Statement(*this, std::move(text), std::move(stmt));
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), text.data(), static_cast<int>(text.size()), &raw, nullptr) != SQLITE_OK) {
        throw DatabaseError(std::string("prepare failed: ") + LastError() + " in: " + text);
    }
    return Statement(*this, std::move(text), StatementHandle(raw));
}

void Database::Keep(std::string sql, StatementHandle stmt) { kept_[std::move(sql)].push_back(std::move(stmt)); }

void Database::Exec(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        if (rc == SQLITE_READONLY) throw WriteOnReader(message + " in: " + sql);
        throw DatabaseError(message + " in: " + sql);
    }
}

void Database::RunKept(std::string_view sql) {
    Statement statement = Prepare(sql);
    statement.Run();
}

bool Database::InTransaction() const { return sqlite3_get_autocommit(db_.get()) == 0; }

std::int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_.get()); }

const char* Database::LastError() const { return sqlite3_errmsg(db_.get()); }

void Database::CheckpointPassive() {
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

Transaction::Transaction(Database& db, Kind kind) : db_(db), nested_(db.InTransaction()) {
    if (nested_) {
        db_.RunKept("SAVEPOINT request");
    } else {
        db_.RunKept(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
    }
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        if (nested_) {
            // ROLLBACK TO keeps the savepoint open; RELEASE then ends it.
            db_.RunKept("ROLLBACK TO request");
            db_.RunKept("RELEASE request");
        } else {
            db_.RunKept("ROLLBACK");
        }
    } catch (...) {
        // Nothing left to undo when SQLite already ended the transaction.
    }
}

void Transaction::Commit() {
    db_.RunKept(nested_ ? "RELEASE request" : "COMMIT");
    open_ = false;
}

}  // namespace server
