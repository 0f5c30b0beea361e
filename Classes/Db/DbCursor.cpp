/*
 * Walks the rows of an already stepped SQLite statement and turns column values into plain C++
 * ones. Reads by name look the column up afresh through readableIndex, while reads by index check
 * the range themselves. Both fall back to a default when there is no row or the value is NULL. The
 * row flag guards value reads, and nextRow clears it at the end of the rows or on an error.
 */
#include "Db/DbCursor.h"

#include <climits>

namespace {

// Records hold 32-bit integers; a wider value saturates rather than keeping its low
// bits, so an absurd count stays absurdly large instead of turning small or negative.
int clampedInt(sqlite3_stmt* statement, int index) {
    sqlite3_int64 value = sqlite3_column_int64(statement, index);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

// `_statement` is declared before `_hasRow`, so it is already set when tested here; a null
// statement therefore never counts as having a row.
DbCursor::DbCursor(SqliteStatement statement, bool hasRow)
    : _statement(std::move(statement)), _hasRow(hasRow && _statement) {}

void DbCursor::nextRow() {
    // Stepping a finished statement again could restart it from its first row, so an ended cursor
    // stays ended.
    if (!_hasRow) return;
    int rc = sqlite3_step(_statement.get());
    if (rc == SQLITE_ROW) return;
    _hasRow = false;
    if (rc != SQLITE_DONE) reportDbError("%s", sqlite3_errmsg(sqlite3_db_handle(_statement.get())));
}

int DbCursor::numFields() const {
    return _statement ? sqlite3_column_count(_statement.get()) : 0;
}

int DbCursor::fieldIndex(const std::string& name) const {
    int columns = numFields();
    for (int i = 0; i < columns; ++i) {
        const char* column = sqlite3_column_name(_statement.get(), i);
        if (column && name == column) return i;
    }
    reportDbError("Invalid field name requested: %s", name.c_str());
    return -1;
}

int DbCursor::readableIndex(const std::string& name) const {
    // Past the end is an ordinary state and gives -1 without a report.
    if (!_hasRow) return -1;
    int index = fieldIndex(name);
    if (index < 0) reportDbError("Invalid field index requested: %d", index);
    return index;
}

int DbCursor::getIntField(const std::string& name, int nullValue) const {
    int index = readableIndex(name);
    if (index < 0 || sqlite3_column_type(_statement.get(), index) == SQLITE_NULL) return nullValue;
    return clampedInt(_statement.get(), index);
}

std::string DbCursor::getStringField(const std::string& name, const std::string& nullValue) const {
    int index = readableIndex(name);
    if (index < 0 || sqlite3_column_type(_statement.get(), index) == SQLITE_NULL) return nullValue;
    const unsigned char* text = sqlite3_column_text(_statement.get(), index);
    if (!text) return nullValue;
    // The size is asked for after the text, since fetching the text may convert the value and
    // change its length. Passing the size keeps any zero bytes inside the text.
    int bytes = sqlite3_column_bytes(_statement.get(), index);
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

int DbCursor::getIntColumn(int index, int nullValue) const {
    if (!_hasRow || index < 0 || index >= numFields()) return nullValue;
    if (sqlite3_column_type(_statement.get(), index) == SQLITE_NULL) return nullValue;
    return clampedInt(_statement.get(), index);
}

bool DbCursor::isNull(int index) const {
    if (!_hasRow || index < 0 || index >= numFields()) return true;
    return sqlite3_column_type(_statement.get(), index) == SQLITE_NULL;
}

long long DbCursor::getInt64Column(int index) const {
    if (isNull(index)) return 0;
    return sqlite3_column_int64(_statement.get(), index);
}
