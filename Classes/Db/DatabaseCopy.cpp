/*
 * Compares a database copy on disk with packaged bytes and builds replacement bytes in memory.
 * inspect() gives the verdict, readPhotoRows() rescues album rows from the old copy, and build()
 * puts them into the packaged content. Nothing here writes the new copy to disk; the caller does
 * that with the bytes from build(). The packaged bytes are opened through openBytes(), which works
 * on its own duplicate, so the caller's vector stays unchanged.
 */
#include "Db/DatabaseCopy.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "Db/DressPhotoStore.h"
#include "Db/Sqlite.h"

namespace DatabaseCopy {

namespace {

// Every table with its columns and their declared types, in one line per table.
constexpr char kSchema[] =
    "select m.name, p.name, p.type from sqlite_master m, pragma_table_info(m.name) p "
    "where m.type = 'table' and m.name not like 'sqlite_%' order by m.name, p.cid";

std::string errorOf(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// A writable database in memory holding a copy of `bytes`; null (with `error`) when
// they are not a database.
SqliteDatabase openBytes(const std::vector<unsigned char>& bytes, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Wrapped before the result is checked, because SQLite usually hands out a handle even when
    // opening fails, and that handle must be closed too.
    SqliteDatabase db(raw);
    if (rc != SQLITE_OK) {
        error = errorOf(raw);
        return nullptr;
    }
    // The buffer has to come from SQLite's own allocator: the flags below let SQLite grow and free
    // it. An empty vector ends in this branch as well, since sqlite3_malloc64(0) returns null.
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!buffer) {
        error = "out of memory";
        return nullptr;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    // Data size and buffer size are equal, so there is no spare room; RESIZEABLE lets later
    // inserts add pages. With FREEONCLOSE SQLite frees the buffer even when this call fails, so
    // freeing it below would be a double free.
    rc = sqlite3_deserialize(db.get(), "main", buffer, size, size,
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK) {
        error = errorOf(db.get());
        return nullptr;
    }
    return db;
}

// The first column of each row of `sql`, as text, joined by `separator`; false (with
// `error`) when the statement fails at any step.
bool readText(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        error = errorOf(db);
        return false;
    }
    SqliteStatement statement(raw);
    out.clear();
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(raw); ++column) {
            const unsigned char* text = sqlite3_column_text(raw, column);
            // Every column is taken, with a blank between columns and a newline after each row. A
            // row of "dressphoto", "id" and "INTEGER" becomes "dressphoto id INTEGER\n"; NULL adds
            // no text.
            out += text ? reinterpret_cast<const char*>(text) : "";
            out += column + 1 < sqlite3_column_count(raw) ? " " : "\n";
        }
    }
    if (rc != SQLITE_DONE) {
        error = errorOf(db);
        return false;
    }
    return true;
}

bool readVersion(sqlite3* db, int& version, std::string& error) {
    std::string text;
    if (!readText(db, "pragma user_version", text, error)) return false;
    // The text is a number and a newline, such as "3\n"; atoi stops at the newline and gives 3.
    version = std::atoi(text.c_str());
    return true;
}

}  // namespace

Inspection inspect(const std::string& copyPath, const std::vector<unsigned char>& packaged) {
    Inspection result;
    std::string error;
    SqliteDatabase package = openBytes(packaged, error);
    std::string packagedSchema;
    // A failure here leaves the verdict at its initial Unknown, so an unreadable package never
    // condemns the player's copy.
    if (!package || !readVersion(package.get(), result.packagedVersion, error) ||
        !readText(package.get(), kSchema, packagedSchema, error)) {
        result.why = "the packaged database cannot be read: " + error;
        return result;
    }

    // From here on Damaged is the default, and each early return below carries it unless it sets
    // another verdict.
    result.verdict = Verdict::Damaged;
    sqlite3* raw = nullptr;
    // Read-write, so that a transaction a crash left open is rolled back first.
    int rc = sqlite3_open_v2(copyPath.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteDatabase copy(raw);
    if (rc != SQLITE_OK) {
        result.why = "it cannot be opened: " + errorOf(raw);
        return result;
    }
    std::string integrity;
    if (!readText(copy.get(), "pragma integrity_check", integrity, error)) {
        result.why = "it cannot be read: " + error;
        return result;
    }
    // A healthy database answers with the single row "ok", to which readText adds the newline.
    // Otherwise the first problem alone goes into the log phrase.
    if (integrity != "ok\n") {
        result.why = "it fails its integrity check: " + integrity.substr(0, integrity.find('\n'));
        return result;
    }
    std::string copySchema;
    if (!readVersion(copy.get(), result.copyVersion, error) ||
        !readText(copy.get(), kSchema, copySchema, error)) {
        result.why = "it cannot be read: " + error;
        return result;
    }
    // The version is compared before the tables, so an older copy with different tables counts as
    // Outdated, not Damaged. With package version 3, a copy at 2 is Outdated; a copy at 3 or 4
    // passes on to the table comparison and is never replaced for its version.
    if (result.copyVersion < result.packagedVersion) {
        result.verdict = Verdict::Outdated;
        result.why = "content version " + std::to_string(result.copyVersion) + " is older than " +
                     std::to_string(result.packagedVersion);
        return result;
    }
    if (copySchema != packagedSchema) {
        result.why = "its tables do not match the packaged database";
        return result;
    }
    result.verdict = Verdict::Sound;
    return result;
}

std::vector<PhotoRow> readPhotoRows(const std::string& copyPath, bool& complete) {
    std::vector<PhotoRow> rows;
    complete = false;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(copyPath.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    SqliteDatabase db(raw);
    if (rc != SQLITE_OK) return rows;
    sqlite3_stmt* rawStatement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "select id, name from dressphoto order by id", -1, &rawStatement,
                           nullptr) != SQLITE_OK) {
        return rows;
    }
    SqliteStatement statement(rawStatement);
    while ((rc = sqlite3_step(rawStatement)) == SQLITE_ROW) {
        // Read as 64 bits so that the range check sees the true value: 2147483648 is skipped here,
        // where a direct read as int would have wrapped it to a negative id.
        const sqlite3_int64 id = sqlite3_column_int64(rawStatement, 0);
        const unsigned char* text = sqlite3_column_text(rawStatement, 1);
        if (id < 1 || id > INT_MAX || !text) continue;
        PhotoRow row{static_cast<int>(id), reinterpret_cast<const char*>(text)};
        if (row.name == DressPhotoStore::fileNameFor(row.id)) rows.push_back(row);
    }
    // An error in the middle of the table ends the loop too; the rows gathered so far are still
    // returned, with `complete` left false.
    complete = rc == SQLITE_DONE;
    return rows;
}

bool build(const std::vector<unsigned char>& packaged, const std::vector<PhotoRow>& rows,
           std::vector<unsigned char>& out, std::string& error) {
    SqliteDatabase db = openBytes(packaged, error);
    if (!db) return false;
    sqlite3_stmt* raw = nullptr;
    // All rows go in under one transaction. On an early return the database in memory is simply
    // closed, and the unfinished work goes with it.
    if (sqlite3_exec(db.get(), "begin", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db.get(), "insert or replace into dressphoto (id, name) values (?, ?)", -1, &raw,
                           nullptr) != SQLITE_OK) {
        error = errorOf(db.get());
        return false;
    }
    SqliteStatement insert(raw);
    for (const PhotoRow& row : rows) {
        sqlite3_bind_int(raw, 1, row.id);
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy of the name.
        sqlite3_bind_text(raw, 2, row.name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(raw) != SQLITE_DONE) {
            error = errorOf(db.get());
            return false;
        }
        // A statement that has been stepped must be reset before new values can be bound for the
        // next row.
        sqlite3_reset(raw);
    }
    insert.reset();
    if (sqlite3_exec(db.get(), "commit", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = errorOf(db.get());
        return false;
    }
    sqlite3_int64 size = 0;
    // With flags 0 this returns a separate allocation that belongs to the caller, hence the
    // sqlite3_free on both paths; freeing null does nothing.
    unsigned char* bytes = sqlite3_serialize(db.get(), "main", &size, 0);
    if (!bytes || size <= 0) {
        sqlite3_free(bytes);
        error = "the new copy cannot be written out";
        return false;
    }
    out.assign(bytes, bytes + size);
    sqlite3_free(bytes);
    return true;
}

}  // namespace DatabaseCopy
