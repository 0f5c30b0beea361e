#pragma once

#include <string>

#include "Db/Sqlite.h"

// The rows of one query. The cursor owns its statement and finalises it when it
// dies, so a query's statement lives exactly as long as its cursor. A cursor made
// from a failed query is already past its end.
class DbCursor {
public:
    DbCursor() = default;
    // `hasRow` tells whether the first step of `statement` produced a row.
    DbCursor(SqliteStatement statement, bool hasRow);
    DbCursor(DbCursor&&) noexcept = default;
    DbCursor& operator=(DbCursor&&) noexcept = default;

    // True once the cursor has passed the last row (or the query failed).
    bool eof() const { return !_hasRow; }
    // Steps to the following row; a failing step is reported and ends the rows.
    void nextRow();

    int numFields() const;
    // Index of the result column named exactly `name`; -1 (reported) when none is.
    int fieldIndex(const std::string& name) const;

    // The column's value as a 32-bit integer (wider values saturate), or `nullValue`
    // when it is NULL, when the column does not exist (reported) or when the cursor is
    // past its end.
    int getIntField(const std::string& name, int nullValue = 0) const;
    // As getIntField, for text.
    std::string getStringField(const std::string& name, const std::string& nullValue = std::string()) const;
    // The value of the column at `index`, for results whose column names are not known
    // (expressions); `nullValue` when NULL, out of range or past the end.
    int getIntColumn(int index, int nullValue = 0) const;

    // The value at `index` in full (64 bits); 0 when NULL, out of range or past the end.
    long long getInt64Column(int index) const;
    // True when the value at `index` is NULL, or there is no such value.
    bool isNull(int index) const;

private:
    // The column index for a read, or -1 (reported) when the cursor has no row or the
    // result has no such column.
    int readableIndex(const std::string& name) const;

    SqliteStatement _statement;
    bool _hasRow = false;
};
