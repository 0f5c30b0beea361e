#pragma once

#include <string>

#include "Db/DbCursor.h"
#include "Db/Sqlite.h"

// The one connection to the content database "dress.db" in the writable directory.
// Opened by the first getInstance() and kept for the life of the process. Errors
// are written to the standard output and never raised: a failed query yields a
// cursor past its end.
class DbConn {
public:
    // Creates the connection on first call and opens it on the copy in the writable
    // directory, or, when there is no copy (it could not be placed), on the packaged
    // file, read-only; later calls return it.
    static DbConn* getInstance();

    // Replaces the connection with one on `path` (SQLite's plain open, which creates an
    // empty file when none exists; read-only opens only an existing file and refuses
    // every change). False (reported) when it cannot be opened; every statement then
    // reports and yields nothing.
    bool open(const std::string& path, bool readOnly = false);
    void closeDB();
    bool isOpen() const { return static_cast<bool>(_db); }
    // True when the connection is open, for writing, on the file `path`.
    bool isOnCopy(const std::string& path) const;

    // Prepares `sql` and steps it once: a cursor on the first row, at its end when there
    // are no rows or the statement failed (reported).
    DbCursor query(const std::string& sql);
    // The first column of the first row as an integer; 0 when the result has no row
    // ("Invalid scalar query"), when that value is NULL or when the statement fails.
    int scalar(const std::string& sql);
    // The first column of the first row, in `value`; false when the statement fails
    // (reported), yields no row or a NULL, so a caller can tell "none" from an answer.
    bool queryValue(const std::string& sql, long long& value);
    // Runs a data-changing statement to completion: the number of rows changed, or -1
    // when it fails (reported).
    int statement(const std::string& sql);

    virtual std::string getModelName() const { return _modelName; }
    virtual void setModelName(const std::string& name) { _modelName = name; }

    // How long a statement waits for another process's write to end before it fails.
    static constexpr int kBusyTimeoutMs = 5000;

private:
    DbConn() = default;
    ~DbConn() = default;

    SqliteStatement prepare(const std::string& sql);

    std::string _modelName;
    SqliteDatabase _db;
    std::string _path;
    bool _readOnly = false;
};
