/*
 * Tests how the file service finds, reads, writes and removes files, and which folders it uses by
 * default. The fixture gives each test its own temporary folder and points the shared service at
 * an assets folder inside it, then puts the old root and search paths back. Two small scope guards
 * change process-wide state, the file size limit and environment variables, and undo it when they
 * go out of scope. Tests that change the writable or pictures folder save and restore those
 * themselves, since the fixture does not.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using engine::FileUtils;

// Points the file service at a fresh resource root and restores it afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The service is a single shared object, so whatever a test changes would carry over to
        // the next one unless it is saved here.
        files = FileUtils::getInstance();
        savedRoot = files->getResourceRoot();
        savedPaths = files->getSearchPaths();
        files->setResourceRoot(dir.path() + "assets");
    }
    // Runs before dir is destroyed, so the service does not keep pointing into a deleted folder.
    void TearDown() override {
        files->setResourceRoot(savedRoot);
        files->setSearchPaths(savedPaths);
    }
    std::string root() const { return dir.path() + "assets/"; }

    TempDir dir;
    FileUtils* files = nullptr;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(FileUtilsTest, SearchPathsResolveFirstHitInListOrder) {
    // The folders are not made beforehand; the tests rely on writeTextFile to create them.
    writeTextFile(root() + "hd/common/btn.png", "hd");
    writeTextFile(root() + "sd/common/btn.png", "sd");
    writeTextFile(root() + "sd/only_sd.png", "sd");
    writeTextFile(root() + "soundui/button_play.mp3", "mp3");
    writeTextFile(root() + "dress.db", "db");
    writeTextFile(dir.path() + "elsewhere/extra.png", "abs");

    // The entries come with and without a closing slash, and the stored form has one either way.
    // The last entry is absolute and is used as it stands, not placed under the resource root.
    files->setSearchPaths({"hd", "sd/", "data/", "soundui/", dir.path() + "elsewhere"});
    ASSERT_EQ(files->getSearchPaths()[0], "hd/");

    struct Case {
        const char* name;
        std::string expected;
    };
    // "common/btn.png" is in both hd and sd, and hd wins because it is listed first. "only_sd.png"
    // is not in hd, so the search goes on to sd. A name that is found nowhere gives an empty path,
    // and isFileExist() must agree with that.
    const std::vector<Case> cases = {
        {"common/btn.png", root() + "hd/common/btn.png"},
        {"only_sd.png", root() + "sd/only_sd.png"},
        {"button_play.mp3", root() + "soundui/button_play.mp3"},
        {"extra.png", dir.path() + "elsewhere/extra.png"},
        {"dress.db", root() + "dress.db"},  // the root is searched after the list
        {"missing.png", ""},
        {"common", ""},  // folders are not files
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty()) << c.name;
    }

    // The same name was found in hd just before, so a result remembered from the old list would
    // show up here.
    files->setSearchPaths({"sd/"});
    EXPECT_EQ(files->fullPathForFilename("common/btn.png"), root() + "sd/common/btn.png");
    EXPECT_EQ(files->getStringFromFile("common/btn.png"), "sd");
}

// An absolute path comes back unchanged even when nothing is there, unlike a relative name, so a
// path that is not empty does not prove that the file exists. Reading a missing file gives empty
// data.
TEST_F(FileUtilsTest, AbsolutePathsAreTakenAsTheyAre) {
    std::string absolute = dir.path() + "abs.txt";
    EXPECT_EQ(files->fullPathForFilename(absolute), absolute);
    EXPECT_FALSE(files->isFileExist(absolute));
    writeTextFile(absolute, "x");
    EXPECT_TRUE(files->isFileExist(absolute));
    EXPECT_EQ(files->getStringFromFile(absolute), "x");
    EXPECT_TRUE(files->getDataFromFile(dir.path() + "nothing.bin").empty());
}

TEST_F(FileUtilsTest, FullPathFromRelativeFile) {
    struct Case {
        const char* filename;
        const char* relativeFile;
        const char* expected;
    };
    // The folder part of the second path, up to its last slash, is put before the first:
    // "a/b.json" gives "a/", so "c.png" becomes "a/c.png". Without a slash nothing is added, a
    // path that ends in a slash is all folder, and an absolute file name ignores the second path.
    const Case cases[] = {
        {"c.png", "a/b.json", "a/c.png"},   {"c.png", "/x/y/b.json", "/x/y/c.png"},
        {"c.png", "b.json", "c.png"},       {"/abs/c.png", "a/b.json", "/abs/c.png"},
        {"sub/c.png", "a/", "a/sub/c.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files->fullPathFromRelativeFile(c.filename, c.relativeFile), c.expected) << c.filename;
    }
}

TEST_F(FileUtilsTest, DirectoriesAreCreatedAndFound) {
    std::string deep = dir.path() + "one/two/three";
    EXPECT_FALSE(files->isDirectoryExist(deep));
    EXPECT_TRUE(files->createDirectory(deep));
    EXPECT_TRUE(files->isDirectoryExist(deep + "/"));
    // Success means that the folder exists afterwards, not that this call made it.
    EXPECT_TRUE(files->createDirectory(deep));  // already there

    writeTextFile(dir.path() + "plain", "x");
    // A plain file in the way makes creation fail, both as a parent and as the target itself.
    EXPECT_FALSE(files->createDirectory(dir.path() + "plain/sub"));
    EXPECT_FALSE(files->createDirectory(dir.path() + "plain"));

    writeTextFile(root() + "sd/common/x.png", "x");
    files->setSearchPaths({"sd/"});
    // A relative folder name goes through the search paths too, here to sd/common under the root.
    EXPECT_TRUE(files->isDirectoryExist("common"));
    EXPECT_FALSE(files->isDirectoryExist("uncommon"));
}

TEST_F(FileUtilsTest, WriteReplacesAndRemoveDeletes) {
    std::string path = dir.path() + "out.bin";
    // Includes a zero byte and 255, which would be lost if the data were handled as a C string.
    const std::vector<unsigned char> bytes = {0, 1, 2, 255};
    ASSERT_TRUE(files->writeDataToFile(bytes, path));
    EXPECT_EQ(files->getDataFromFile(path), bytes);
    ASSERT_TRUE(files->writeStringToFile("second", path));
    EXPECT_EQ(readTextFile(path), "second");
    // Writing nothing still replaces the old contents and leaves an empty file, not a missing one.
    ASSERT_TRUE(files->writeStringToFile("", path));
    EXPECT_TRUE(files->isFileExist(path));
    EXPECT_EQ(readTextFile(path), "");
    // The new file must be the only entry in the folder, so a leftover temporary under whatever
    // name would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "temp file left behind";

    EXPECT_TRUE(files->removeFile(path));
    EXPECT_FALSE(files->isFileExist(path));
    // Removing a file that is already gone reports false.
    EXPECT_FALSE(files->removeFile(path));
}

// Makes writes past `limit` bytes fail as on a full disk, for root as well.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process, so it is ignored before the limit is lowered; a write
    // past the limit then fails with an error the code can handle. Only the soft limit changes,
    // which lets the destructor raise it again without special rights.
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = _saved;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The old limit returns first, so the signal stays ignored for as long as the low limit is in
    // force.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _savedHandler);
    }

private:
    // The limit and the signal handler belong to the whole process, so other file output is
    // affected as well while an object of this class exists. Keep its scope small.
    rlimit _saved{};
    void (*_savedHandler)(int) = nullptr;
};

// Each case makes the write fail in a different way and then goes through the same checks: false
// is returned, one error is logged, the old file is intact and no temporary is left.
TEST_F(FileUtilsTest, FailedWriteKeepsTheOldFileAndLeavesNoTemp) {
    enum class Fault { DiskFull, TargetIsFolder, FolderMissing, ReadOnlyFolder };
    struct Case {
        const char* name;
        Fault fault;
    };
    const Case cases[] = {{"disk full", Fault::DiskFull},
                          {"target is a folder", Fault::TargetIsFolder},
                          {"folder missing", Fault::FolderMissing},
                          {"read-only folder", Fault::ReadOnlyFolder}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir area;
        std::string folder = area.path() + "data/";
        std::string path = folder + "save.json";
        writeTextFile(path, "old contents");
        std::vector<std::string> errors;
        // The observer refers to errors, which belongs to this pass of the loop, so it must be
        // taken off on every way out, including the continue below.
        engine::setLogObserver([&](engine::LogLevel level, const std::string& message) {
            if (level == engine::LogLevel::Error) errors.push_back(message);
        });
        // 100000 bytes are far more than the 4096 allowed below, so the write fails after it has
        // begun.
        const std::string big(100000, 'n');
        // Starts as true so that a case which never stores a result fails the check below.
        bool written = true;
        switch (c.fault) {
            case Fault::DiskFull: {
                // The braces end the limit right after the write, before the checks run.
                FileSizeLimit limit(4096);
                written = files->writeStringToFile(big, path);
                break;
            }
            case Fault::TargetIsFolder:
                // The target is a folder with something in it, which a file cannot replace; its
                // contents must survive the attempt.
                std::filesystem::create_directories(folder + "taken/inside");
                written = files->writeStringToFile("new", folder + "taken");
                EXPECT_TRUE(std::filesystem::is_directory(folder + "taken/inside"));
                break;
            case Fault::FolderMissing:
                written = files->writeStringToFile("new", area.path() + "nowhere/save.json");
                break;
            case Fault::ReadOnlyFolder:
                // Where file modes are not enforced, the write would succeed and prove nothing.
                // The continue goes on with the next case and skips the checks after the switch.
                if (modesAreIgnored(area.path())) {
                    engine::setLogObserver(nullptr);
                    std::printf("read-only folder case skipped: file modes do not stop this user\n");
                    continue;
                }
                // Read and execute still allow the folder to be listed and its files opened, but
                // no new entry can be made in it.
                std::filesystem::permissions(
                    folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
                written = files->writeStringToFile("new", path);
                // The rights come back before the checks, and before area is destroyed and its
                // contents have to be deleted.
                std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
                break;
        }
        engine::setLogObserver(nullptr);
        EXPECT_FALSE(written);
        // Stops the test if the count is wrong, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(errors[0].rfind("FILE: cannot write", 0), 0u) << errors[0];
        EXPECT_EQ(readTextFile(path), "old contents");
        std::vector<std::string> names;
        // In the missing folder case this looks at the untouched data folder, where the old file
        // must still be alone.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        for (const std::string& name : names) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
}

TEST_F(FileUtilsTest, StagedWriteLeavesAWholeTemporaryForTheCallerToPlace) {
    std::string folder = dir.path() + "data/";
    std::filesystem::create_directories(folder);
    const std::vector<unsigned char> bytes = {'p', 'i', 'c', 0, 255};
    std::string temp = files->writeTemporaryFile(bytes, folder + "pp.png");
    ASSERT_FALSE(temp.empty());
    // The temporary lies in the same folder as its target, so the caller can put it in place with
    // a plain rename.
    EXPECT_EQ(temp.rfind(folder + "pp.png.tmp-", 0), 0u) << temp;
    EXPECT_TRUE(FileUtils::isTemporaryName(std::filesystem::path(temp).filename().string())) << temp;
    // The length is given because the text holds a zero byte; without it the string would end
    // after "pic".
    EXPECT_EQ(readTextFile(temp), std::string("pic\0\xff", 5));
    // A missing folder is not created; the empty result is the only sign of failure the caller
    // gets here.
    EXPECT_TRUE(files->writeTemporaryFile(bytes, dir.path() + "nowhere/pp.png").empty());
}

TEST_F(FileUtilsTest, OnlyTheWritersOwnTemporariesAreSwept) {
    std::string folder = dir.path() + "data/";
    // A temporary name is a non-empty name, then ".tmp-", then exactly six letters or digits. So
    // "a1B2c3" fits, while "abc" has three, "abcdefg" has seven and "abc-ef" contains a dash.
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"UserDefault.json.tmp-a1B2c3", true},
        {"pp3.png.tmp-ZZZZZZ", true},
        {"dress.db.tmp-000000", true},
        {"pp3.png", false},
        {"notes.tmp-abc", false},      // five letters short
        {"notes.tmp-abcdefg", false},  // one too many
        {"notes.tmp-abc-ef", false},   // not a letter or digit
        {".tmp-abcdef", false},        // no name before it
        {"dress.db-journal", false},
        {"modelshow111.png", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileUtils::isTemporaryName(c.name), c.temporary) << c.name;
        writeTextFile(folder + c.name, "x");
    }
    // A folder of that form is not the writer's: it only makes files.
    std::filesystem::create_directories(folder + "kept.png.tmp-abcdef/inside");
    writeTextFile(folder + "inner/below.png.tmp-abcdef", "x");

    // Only the three files marked true are counted and deleted. The matching name in the inner
    // folder stays, because the sweep does not go into subfolders.
    EXPECT_EQ(files->removeTemporaryFiles(folder), 3);
    for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(folder + c.name), !c.temporary) << c.name;
    EXPECT_TRUE(std::filesystem::exists(folder + "kept.png.tmp-abcdef/inside"));
    EXPECT_TRUE(std::filesystem::exists(folder + "inner/below.png.tmp-abcdef"));
    // A folder that does not exist counts as nothing to remove.
    EXPECT_EQ(files->removeTemporaryFiles(dir.path() + "missing/"), 0);
}

TEST_F(FileUtilsTest, WritableAndPicturesPathsEndInSlashAndAreCreated) {
    // The fixture restores only the root and the search paths, so these two folders are saved here
    // and set back at the end.
    std::string savedWritable = files->getWritablePath();
    std::string savedPictures = files->getPicturesPath();
    // Neither this folder nor its parent exists yet; setting the path creates both and adds the
    // closing slash.
    files->setWritablePath(dir.path() + "data/lumora");
    EXPECT_EQ(files->getWritablePath(), dir.path() + "data/lumora/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "data/lumora"));
    files->setPicturesPath(dir.path() + "pics");
    EXPECT_EQ(files->getPicturesPath(), dir.path() + "pics/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "pics"));
    files->setWritablePath(savedWritable);
    files->setPicturesPath(savedPictures);
}

// `lumora --assets assets --data-dir data`: pictures are found through the search
// paths and the writable folder's files are opened by full path, so relative folders
// must not be joined to the search paths a second time.
TEST_F(FileUtilsTest, RelativeFoldersAreTakenFromTheCurrentDirectory) {
    std::string savedWritable = files->getWritablePath();
    std::string savedPictures = files->getPicturesPath();
    std::string savedCwd = std::filesystem::current_path().string();
    writeTextFile(root() + "sd/bg/home.jpg", "picture");
    // The relative paths below are set while the current directory is the temporary folder.
    std::filesystem::current_path(dir.path());
    files->setResourceRoot("assets");
    files->setSearchPaths({"sd/"});
    files->setWritablePath("data");
    files->setPicturesPath("pics");
    // Going back before the checks proves that the paths were made absolute when they were set. If
    // they were resolved on use, they would now point below the old directory. It also means the
    // process is not standing in the temporary folder when that is deleted.
    std::filesystem::current_path(savedCwd);

    EXPECT_EQ(files->getResourceRoot(), root());
    EXPECT_EQ(files->fullPathForFilename("bg/home.jpg"), root() + "sd/bg/home.jpg");
    EXPECT_EQ(files->getWritablePath(), dir.path() + "data/");
    EXPECT_EQ(files->getPicturesPath(), dir.path() + "pics/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "data"));
    files->setWritablePath(savedWritable);
    files->setPicturesPath(savedPictures);
}

// Sets an environment variable for one test and puts its old value back (or removes it).
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so it must outlive the object, as a string literal
    // does. The value is copied, because a later setenv() may invalidate what getenv() returned.
    explicit ScopedEnv(const char* name) : _name(name) {
        const char* value = std::getenv(name);
        // Tells a variable that was not set from one set to an empty text, so the destructor knows
        // whether to restore or remove it.
        _had = value != nullptr;
        if (_had) _saved = value;
    }
    ~ScopedEnv() {
        if (_had)
            setenv(_name, _saved.c_str(), 1);
        else
            unsetenv(_name);
    }
    // A copy would restore the variable a second time, possibly too early.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    bool _had = false;
    std::string _saved;
};

TEST_F(FileUtilsTest, DefaultFoldersFollowTheEnvironment) {
    std::string savedWritable = files->getWritablePath();
    std::string savedPictures = files->getPicturesPath();
    // All four are saved before the first change, and they come back even if the test leaves
    // early.
    ScopedEnv home("HOME"), dataHome("XDG_DATA_HOME"), pictures("XDG_PICTURES_DIR"),
        configHome("XDG_CONFIG_HOME");

    setenv("XDG_DATA_HOME", (dir.path() + "xdgdata").c_str(), 1);
    setenv("XDG_PICTURES_DIR", (dir.path() + "xdgpics").c_str(), 1);
    // The defaults are worked out when these calls are made, so they have to be repeated after
    // each change of the environment.
    files->setWritablePath("");
    files->setPicturesPath("");
    // The data folder gets a subfolder of its own, while the pictures folder is used just as the
    // variable names it.
    EXPECT_EQ(files->getWritablePath(), dir.path() + "xdgdata/lumora/");
    EXPECT_EQ(files->getPicturesPath(), dir.path() + "xdgpics/");

    // Without the variables: the user-dirs file, then the home folder.
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_PICTURES_DIR");
    setenv("XDG_CONFIG_HOME", (dir.path() + "config").c_str(), 1);
    setenv("HOME", (dir.path() + "home").c_str(), 1);
    // The reader has to pass over the comment and the desktop entry, and to replace $HOME with the
    // variable's value: "$HOME/Bilder" becomes the Bilder folder in the home folder set above.
    writeTextFile(dir.path() + "config/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                  "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    files->setWritablePath("");
    files->setPicturesPath("");
    EXPECT_EQ(files->getWritablePath(), dir.path() + "home/.local/share/lumora/");
    EXPECT_EQ(files->getPicturesPath(), dir.path() + "home/Bilder/");

    // With neither the variable nor the user-dirs file, the last choice is Pictures in the home
    // folder.
    std::filesystem::remove(dir.path() + "config/user-dirs.dirs");
    files->setPicturesPath("");
    EXPECT_EQ(files->getPicturesPath(), dir.path() + "home/Pictures/");

    files->setWritablePath(savedWritable);
    files->setPicturesPath(savedPictures);
}

}  // namespace
