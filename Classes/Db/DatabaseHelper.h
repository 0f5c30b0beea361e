#pragma once

#include <string>
#include <vector>

#include "Db/DatabaseCopy.h"

// Places the packaged content database in the writable directory: a copy is made when
// none exists (or the one there is empty, left by a disk that filled up). An existing
// copy is replaced, with the album's rows carried over, when the packaged database has
// newer content (a higher "pragma user_version") or when the copy is damaged: it cannot
// be opened, fails its integrity check or its tables differ from the packaged ones.
class DatabaseHelper {
public:
    enum class Failure { None, PackageMissing, PackageUnreadable, CopyNotWritten };

    static DatabaseHelper* getInstance();

    // The part of `path` after its last "/": the whole path when it has none, empty
    // text when it ends with "/".
    std::string fileName(const std::string& path) const;

    // Makes sure the writable directory holds a sound, current copy of the packaged file
    // `path` (an existing copy is only judged and replaced when `mayReplaceCopy`: not
    // while another window of the game has it open). True when a copy exists afterwards;
    // a copy that cannot be replaced is kept (logged). False when the packaged file is missing, empty or
    // unreadable, or the copy cannot be written; lastError() then says which. A failed
    // write leaves neither a partial copy nor a temporary file behind.
    bool createDatabase(const std::string& path, bool mayReplaceCopy = true);

    // The writable directory followed by fileName(path). The file is expected to exist
    // there; when it does not, the assertion "lDatabaseExist" is logged.
    std::string databasePath(const std::string& path) const;

    // One line saying why the last createDatabase returned false; empty after a success.
    const std::string& lastError() const { return _lastError; }
    // Which step the last createDatabase failed at; None after a success.
    Failure lastFailure() const { return _lastFailure; }

private:
    DatabaseHelper() = default;
    bool fail(Failure failure, const std::string& why);
    void renewCopy(const std::string& copy, const std::vector<unsigned char>& packaged);
    // Rows for the album pictures in the writable directory that `rows` lacks.
    static void addUnlistedPictures(std::vector<DatabaseCopy::PhotoRow>& rows);

    std::string _lastError;
    Failure _lastFailure = Failure::None;
};
