#pragma once

#include <string>
#include <vector>

// Judges the player's copy of the content database against the packaged one, and
// builds the fresh copy that replaces it. The packaged database is handled as bytes,
// so it never needs to be a file of its own.
namespace DatabaseCopy {

struct PhotoRow {
    int id;
    std::string name;
    bool operator==(const PhotoRow& o) const { return id == o.id && name == o.name; }
};

enum class Verdict {
    Sound,     // keep it
    Outdated,  // older content than the packaged database
    Damaged,   // cannot be opened, fails its integrity check, or its tables differ
    Unknown,   // the packaged database itself cannot be read: nothing to judge by
};

struct Inspection {
    Verdict verdict = Verdict::Unknown;
    std::string why;  // one phrase for the log
    int copyVersion = 0;
    int packagedVersion = 0;
};

// What the copy at `copyPath` is worth next to the packaged database; the content
// version of each is its "pragma user_version".
Inspection inspect(const std::string& copyPath, const std::vector<unsigned char>& packaged);

// The album rows of the copy that can be read, in id order, up to the first error:
// only rows whose picture name is the album's own for their id. `complete` tells
// whether the table was read to its end.
std::vector<PhotoRow> readPhotoRows(const std::string& copyPath, bool& complete);

// The packaged database with `rows` in its album table, as bytes for the new copy.
// False (and `error` set) when it cannot be built.
bool build(const std::vector<unsigned char>& packaged, const std::vector<PhotoRow>& rows,
           std::vector<unsigned char>& out, std::string& error);

}  // namespace DatabaseCopy
