/*
 * Builds a small file tree in a test folder and later tells, as text, how a run altered it. The
 * constructor writes the starting files and then keeps their contents in two maps; environment()
 * aims a child process at the same tree; check() reads the folders again and compares. The order
 * is therefore construct, run the child, then check().
 */
#include "PlayerFolders.h"

#include <filesystem>

namespace e2e {

namespace {

namespace fs = std::filesystem;

// Every file under `folder` with its contents, by path relative to the folder.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    // With `ec`, a folder that is gone gives an empty map instead of an exception, so changes()
    // then lists its earlier files as removed. Only regular files are kept, so a new empty
    // directory goes unnoticed.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = readFile(entry.path().string());
    }
    return files;
}

std::string changes(const std::string& what, const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
    std::string out;
    for (const auto& [name, text] : after) {
        auto was = before.find(name);
        if (was == before.end())
            out += what + ": " + name + " was written\n";
        else if (was->second != text)
            out += what + ": " + name + " was changed\n";
    }
    for (const auto& [name, text] : before) {
        if (!after.count(name)) out += what + ": " + name + " was removed\n";
    }
    return out;
}

}  // namespace

PlayerFolders::PlayerFolders() {
    for (const char* sub : {"player-data/lumora", "player-pictures/Lumora", "tmp", "out/data"}) {
        fs::create_directories(_dir.file(sub));
    }
    // A player who has one photo and has not played yet (a first launch would write the
    // settings and the database copy), and what was in the out folder before the run.
    writeFile(_dir.file("player-pictures/Lumora/1700000000000.jpg"), "a photo");
    writeFile(_dir.file("out/data/notes.txt"), "mine");
    writeFile(_dir.file("out/readme.txt"), "mine too");
    // Taken last: before the photo is on disk, the snapshot would make check() report it as
    // written.
    _data = snapshot(_dir.file("player-data"));
    _pictures = snapshot(_dir.file("player-pictures"));
}

std::vector<std::string> PlayerFolders::environment() const {
    return {"XDG_DATA_HOME=" + _dir.file("player-data"), "XDG_PICTURES_DIR=" + _dir.file("player-pictures"),
            "TMPDIR=" + _dir.file("tmp"), "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
}

std::string PlayerFolders::check() const {
    std::string out = changes("the player's data", _data, snapshot(_dir.file("player-data"))) +
                      changes("the player's pictures", _pictures, snapshot(_dir.file("player-pictures")));
    std::error_code ec;
    // is_empty() returns false on an error, so a missing tmp folder is reported too.
    if (!fs::is_empty(_dir.file("tmp"), ec) || ec) out += "TMPDIR was not left as it was, empty\n";
    // Only these two files are compared; the run may add others beside them.
    if (readFile(_dir.file("out/data/notes.txt")) != "mine") out += "out/data/notes.txt was changed\n";
    if (readFile(_dir.file("out/readme.txt")) != "mine too") out += "out/readme.txt was changed\n";
    return out;
}

}  // namespace e2e
