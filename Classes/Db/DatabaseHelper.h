#pragma once

#include <string>

// Places the packaged content database in the writable directory: a copy is made
// once, when none exists, and an existing copy is never replaced (an empty one, left by
// a disk that filled up, is replaced: it holds nothing to keep).
class DatabaseHelper {
public:
    enum class Failure { None, PackageMissing, PackageUnreadable, CopyNotWritten };

    static DatabaseHelper* getInstance();

    // The part of `path` after its last "/": the whole path when it has none, empty
    // text when it ends with "/".
    std::string fileName(const std::string& path) const;

    // Makes sure the writable directory holds a copy of the packaged file `path`. True
    // when the copy exists afterwards. False when the packaged file is missing, empty or
    // unreadable, or the copy cannot be written; lastError() then says which. A failed
    // write leaves neither a partial copy nor a temporary file behind.
    bool createDatabase(const std::string& path);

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

    std::string _lastError;
    Failure _lastFailure = Failure::None;
};
