/*
 * Holds the game's connection to the content database and runs SQL text on it. The first
 * getInstance() chooses the file and opens it, so the copy has to be in place by then. Each
 * statement passes through prepare(), which reports a closed connection or bad SQL. query() feeds
 * scalar() and queryValue(), while statement() runs data changes to their end.
 */
#include "Db/DbConn.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

DbConn* DbConn::getInstance() {
    static DbConn* instance = [] {
        auto* conn = new DbConn();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::string path = files->getWritablePath() + "dress.db";
        engine::logDebug(" %s ", path.c_str());
        // No copy means the writable directory could not take one at launch. Opening the
        // path anyway would leave an empty database there, which later launches would
        // take for the player's copy; the packaged file shows the content instead.
        std::string packaged = files->fullPathForFilename("dress.db");
        if (!files->isFileExist(path) && !packaged.empty()) {
            engine::logError("DB: no copy at %s; reading the packaged %s, where nothing can be saved",
                             path.c_str(), packaged.c_str());
            conn->open(packaged, true);
        } else {
            // The result of open() isn't needed here: after a failure `_db` stays empty, and
            // prepare() reports that for each statement.
            conn->open(path);
        }
        return conn;
    }();
    return instance;
}

bool DbConn::open(const std::string& path, bool readOnly) {
    // The old connection goes first, so a failed open leaves no connection rather than the
    // previous one.
    closeDB();
    sqlite3* raw = nullptr;
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    SqliteDatabase db(raw);
    if (rc != SQLITE_OK) {
        // SQLite gives no handle at all when memory runs out; the message then comes from the
        // result code.
        reportDbError("%s", db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
        return false;
    }
    // Another window of the game on the same folder holds the write lock only for the
    // moment of one photo's change: wait for it instead of dropping the write.
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    _db = std::move(db);
    _path = path;
    _readOnly = readOnly;
    return true;
}

void DbConn::closeDB() {
    _db.reset();
    _path.clear();
}

// False while the packaged file is being read, since changes can't be saved there.
bool DbConn::isOnCopy(const std::string& path) const {
    return _db && !_readOnly && _path == path;
}

SqliteStatement DbConn::prepare(const std::string& sql) {
    if (!_db) {
        reportDbError("no open database for: %s", sql.c_str());
        return nullptr;
    }
    sqlite3_stmt* raw = nullptr;
    // Only the first statement in the text is compiled; anything after its semicolon is ignored.
    int rc = sqlite3_prepare_v2(_db.get(), sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
    SqliteStatement statement(raw);
    if (rc != SQLITE_OK) {
        reportDbError("%s", sqlite3_errmsg(_db.get()));
        return nullptr;
    }
    // SQLite accepts blank text or a lone comment as success with a null statement, so this needs
    // its own check.
    if (!statement) {
        reportDbError("empty statement \"%s\"", sql.c_str());
        return nullptr;
    }
    return statement;
}

DbCursor DbConn::query(const std::string& sql) {
    SqliteStatement statement = prepare(sql);
    if (!statement) return DbCursor();
    // The first step is taken here, so errors that show up only on running are reported at once
    // and the cursor knows from the start whether it has a row.
    int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        reportDbError("%s", sqlite3_errmsg(_db.get()));
        return DbCursor();
    }
    return DbCursor(std::move(statement), rc == SQLITE_ROW);
}

int DbConn::scalar(const std::string& sql) {
    DbCursor cursor = query(sql);
    if (cursor.eof() || cursor.numFields() < 1) {
        reportDbError("Invalid scalar query: %s", sql.c_str());
        return 0;
    }
    // The second argument is the value for NULL, so a sum over no rows gives 0.
    return cursor.getIntColumn(0, 0);
}

bool DbConn::queryValue(const std::string& sql, long long& value) {
    DbCursor cursor = query(sql);
    // Unlike scalar(), this tells a missing or NULL value from a real 0, and `value` keeps its old
    // content when the result is false.
    if (cursor.eof() || cursor.numFields() < 1 || cursor.isNull(0)) return false;
    value = cursor.getInt64Column(0);
    return true;
}

int DbConn::statement(const std::string& sql) {
    SqliteStatement statement = prepare(sql);
    if (!statement) return -1;
    int rc;
    // Rows that the statement may return are stepped over, because the change is complete only at
    // SQLITE_DONE.
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        reportDbError("%s", sqlite3_errmsg(_db.get()));
        return -1;
    }
    // Meant for insert, update and delete: after other statements SQLite still gives the count of
    // the last change.
    return sqlite3_changes(_db.get());
}
