#pragma once

#include <sqlite3.h>

#include <memory>

// Move-only owners of the SQLite handles, so a handle is closed or finalised on
// every path out of a function.
struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteDatabase = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// Database errors go to the standard output and the game carries on; every line
// starts with "DB: " and is flushed at once so it keeps its place among the logs.
void reportDbError(const char* format, ...) __attribute__((format(printf, 1, 2)));
