/*
 * Checks how DatabaseHelper puts a packaged SQLite file into the writable directory, when it keeps
 * or replaces a copy it finds there, and what DbConn then opens. The usual path of a test is to
 * write a package under assets(), perhaps prepare a copy at copyPath(), call createDatabase, and
 * read back bytes, rows, lastError, lastFailure or captured log lines. FileUtils, the helper, the
 * connection and the observers are shared by the whole process, so the fixture points FileUtils at
 * a temporary directory and back again, and the connection tests run in a child process.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Db/DatabaseHelper.h"
#include "Db/DbConn.h"
#include "engine/TempDir.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    // With an error code the iterator is built as the end iterator when the folder cannot be
    // opened, instead of throwing. An empty result therefore means no entries or no folder. The
    // order of names is unspecified, so callers compare at most one name or check each by itself.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename());
    return names;
}

// Opening creates the file when it is absent, and the SQL is skipped when the open fails. Without
// a transaction in `sql`, statements before a failing one stay in the file although the result is
// false.
bool runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // SQLite can hand back a handle even when the open fails, so it is closed on both outcomes;
    // closing null does nothing.
    sqlite3_close(db);
    return ok;
}

// A content database of the game's shape in small: two tables, `version`, `rows`.
bool makeDatabase(const std::string& path, int version, const std::string& rows) {
    // SQLite creates a file but not its folders, so they come first. An old file is removed
    // because "create table" would fail on tables that already exist.
    fs::create_directories(fs::path(path).parent_path());
    fs::remove(path);
    return runSql(path,
                  "create table dress (id integer primary key, name text);"
                  "create table dressphoto (id integer primary key, name text);"
                  "pragma user_version = " +
                      std::to_string(version) + ";" + rows);
}

// Overwrites the file's second page (the first table's) with noise.
void damagePages(const std::string& path) {
    std::string bytes = readTextFile(path);
    // Page one, bytes 0 to 4095, holds the file header and the schema. It stays intact, so the
    // harm shows when table pages are read, not when the header is.
    const size_t page = 4096;
    // A file shorter than two pages grows to three, 12288 bytes, so the loop below stays inside
    // the string.
    if (bytes.size() < 2 * page) bytes.resize(3 * page, '\0');
    // The cast keeps the low byte: 4096 * 7 = 28672 gives 0, the next bytes are 7 and 14. The
    // page's first byte is its b-tree type, and 0 is not a valid one.
    for (size_t i = page; i < 2 * page; ++i) bytes[i] = static_cast<char>(i * 7);
    writeTextFile(path, bytes);
}

// The first column of every row of `sql`, read as integers; "ok" reads as 0.
std::vector<int> ids(const std::string& path, const std::string& sql) {
    std::vector<int> values;
    sqlite3* db = nullptr;
    // Read-only, so that looking at a missing copy does not create one. A failed open or prepare
    // gives an empty list, which fails a comparison that expects rows.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) values.push_back(sqlite3_column_int(statement, 0));
        }
        // The statement must be finalized before the close, which refuses while one is still live.
        // Finalizing null, after a failed prepare, does nothing.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}

// A packaged assets folder and an empty writable directory; FileUtils points at them
// for the length of a test.
class DatabaseHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before it is overwritten, for TearDown to put back. No package is written here, so
        // a test that adds none sees a missing one.
        _savedRoot = files()->getResourceRoot();
        files()->setResourceRoot(assets());
        files()->setSearchPaths({""});
        fs::create_directories(writable());
        files()->setWritablePath(writable());
    }
    // FileUtils outlives the test, so it must stop pointing into the temporary directory before
    // `_dir` is destroyed with the fixture.
    void TearDown() override {
        files()->setResourceRoot(_savedRoot);
        files()->setWritablePath("");
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    // The pieces are joined without a separator, so the folders lie inside the temporary directory
    // only if path() ends in a slash.
    std::string assets() const { return _dir.path() + "assets/"; }
    std::string writable() const { return _dir.path() + "data/"; }
    std::string copyPath() const { return writable() + "dress.db"; }

    // Bytes that are not text, so any conversion on the way would show.
    static std::string packageBytes(size_t size) {
        std::string bytes(size, '\0');
        // The first bytes are 7, 138 and 13 (269 - 256). Since 131 is odd, 256 bytes in a row hold
        // each value once, including zero and those above 127.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 256);
        return bytes;
    }

    // GoogleTest builds a new fixture object for each test, so each has its own directory and no
    // copy carries over.
    TempDir _dir;
    std::string _savedRoot;
};

TEST(DatabaseHelperFileName, LastPieceOfThePath) {
    struct Case {
        const char* path;
        const char* name;
    };
    // The name is what follows the last slash: the whole path when there is none, and an empty
    // string when the path ends in one.
    const Case cases[] = {
        {"dress.db", "dress.db"},
        {"data/db/dress.db", "dress.db"},
        {"/abs/dress.db", "dress.db"},
        {"data/db/", ""},
        {"", ""},
        {"/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DatabaseHelper::getInstance()->fileName(c.path), c.name) << c.path;
}

TEST_F(DatabaseHelperTest, FirstLaunchCopiesByteForByteAndLaterLaunchesKeepASoundCopy) {
    ASSERT_TRUE(makeDatabase(assets() + "dress.db", 3, "insert into dress values (1, 'hair_1');"));
    const std::string package = readTextFile(assets() + "dress.db");
    DatabaseHelper* helper = DatabaseHelper::getInstance();
    ASSERT_TRUE(helper->createDatabase("dress.db")) << helper->lastError();
    EXPECT_EQ(helper->lastError(), "");
    EXPECT_EQ(readTextFile(copyPath()), package);
    // The exact list also shows that no temporary file stays beside the copy.
    EXPECT_EQ(namesIn(writable()), std::vector<std::string>{"dress.db"});

    // The player's album changed; the packaged content did not: the copy stays.
    ASSERT_TRUE(runSql(copyPath(), "insert into dressphoto values (4, 'pp4.png');"));
    // Taken after the insert, so it differs from the package. Equal bytes after the second call
    // show that the copy was left alone rather than written again.
    const std::string played = readTextFile(copyPath());
    EXPECT_TRUE(helper->createDatabase("dress.db"));
    EXPECT_EQ(readTextFile(copyPath()), played);
}

// Each case: a copy as a launch may find it, and what the launch leaves.
TEST_F(DatabaseHelperTest, OutdatedOrDamagedCopiesAreReplacedKeepingTheAlbum) {
    const std::string content = "insert into dress values (1, 'hair_1'), (2, 'crown');";
    ASSERT_TRUE(makeDatabase(assets() + "dress.db", 3, content));
    const std::string albumRows = "insert into dressphoto values (2, 'pp2.png'), (5, 'pp5.png');";
    enum class Expect { Kept, Replaced };
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        Expect expect;
        std::vector<int> album;  // the ids of the photo rows afterwards
        // Null for the kept cases. A replaced case must give text, because it is passed to find(),
        // which cannot take null.
        const char* logged;
    } cases[] = {
        {"sound copy, same version",
         [&](const std::string& p) { makeDatabase(p, 3, albumRows); },
         Expect::Kept,
         {2, 5},
         nullptr},
        {"copy of a newer game",
         [&](const std::string& p) { makeDatabase(p, 4, albumRows); },
         Expect::Kept,
         {2, 5},
         nullptr},
        {"older content",
         [&](const std::string& p) { makeDatabase(p, 2, albumRows); },
         Expect::Replaced,
         {2, 5},
         "new content (version 3)"},
        {"first copies had no version",
         [&](const std::string& p) { makeDatabase(p, 0, albumRows); },
         Expect::Replaced,
         {2, 5},
         "replacing version 0"},
        {"hostile album rows are not carried",
         [&](const std::string& p) {
             // Version 1 is older than the package's 3, so the copy is replaced. The two rows that
             // survive have a positive id and the name "pp" + id + ".png". Each added row breaks
             // that once: a foreign name, a negative id, no name, and a picture that belongs to id
             // 9 instead of 8.
             makeDatabase(p, 1,
                          albumRows +
                              "insert into dressphoto values (6, 'dress.db'), (-1, 'pp-1.png'),"
                              "(7, NULL), (8, 'pp9.png');");
         },
         Expect::Replaced,
         {2, 5},
         "2 album photo(s) kept"},
        {"a table lacks a column",
         [&](const std::string& p) {
             // The version equals the package's, so the missing column alone has to cause the
             // replacement.
             makeDatabase(p, 3, albumRows);
             runSql(p, "alter table dress drop column name;");
         },
         Expect::Replaced,
         {2, 5},
         "its tables do not match"},
        {"a table is missing",
         [&](const std::string& p) {
             makeDatabase(p, 3, albumRows);
             runSql(p, "drop table dress;");
         },
         Expect::Replaced,
         {2, 5},
         "its tables do not match"},
        // Rows that cannot be read come back from the pictures beside the copy.
        {"not a database",
         [&](const std::string& p) { writeTextFile(p, std::string(4096, 'x')); },
         Expect::Replaced,
         {2, 5},
         "was damaged (it cannot be read"},
        {"album table missing",
         [&](const std::string& p) {
             // The copy gets no photo rows, so ids 2 and 5 can come back only from the names of
             // the pictures pp2.png and pp5.png.
             makeDatabase(p, 3, "");
             runSql(p, "drop table dressphoto;");
         },
         Expect::Replaced,
         {2, 5},
         "its tables do not match"},
        {"damaged pages",
         [&](const std::string& p) {
             makeDatabase(p, 3, albumRows);
             damagePages(p);
         },
         Expect::Replaced,
         {2, 5},
         "was damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case clears what the one before left in the
        // writable directory.
        fs::remove_all(writable());
        fs::create_directories(writable());
        for (const char* picture : {"pp2.png", "pp5.png"}) writeTextFile(writable() + picture, "picture");
        c.make(copyPath());
        const std::string before = readTextFile(copyPath());
        std::vector<std::string> logs;
        // The observer holds a reference to the local `logs`, so it is removed before the
        // iteration ends. The call in between uses EXPECT, not ASSERT, so a failure cannot skip
        // that removal.
        engine::setLogObserver([&](engine::LogLevel, const std::string& m) { logs.push_back(m); });
        EXPECT_TRUE(DatabaseHelper::getInstance()->createDatabase("dress.db"));
        engine::setLogObserver(nullptr);
        std::string all;
        for (const std::string& line : logs) all += line + "\n";
        if (c.expect == Expect::Kept) {
            EXPECT_EQ(readTextFile(copyPath()), before);
            EXPECT_EQ(all, "");
        } else {
            // None of the prepared copies has rows in dress, so ids 1 and 2 prove that the
            // packaged content arrived.
            EXPECT_EQ(ids(copyPath(), "select id from dress order by id"), (std::vector<int>{1, 2}));
            EXPECT_EQ(ids(copyPath(), "pragma user_version"), std::vector<int>{3});
            EXPECT_EQ(ids(copyPath(), "pragma integrity_check"), std::vector<int>{0}) << "not \"ok\"";
            EXPECT_NE(all.find(c.logged), std::string::npos) << all;
        }
        // Checked for kept and replaced copies alike, since the album has to survive both.
        EXPECT_EQ(ids(copyPath(), "select id from dressphoto order by id"), c.album);
        for (const std::string& name : namesIn(writable()))
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
}

TEST_F(DatabaseHelperTest, ACopyInUseElsewhereIsNeverReplaced) {
    ASSERT_TRUE(makeDatabase(assets() + "dress.db", 3, ""));
    writeTextFile(copyPath(), "damaged, but another window has it open");
    // The same kind of unreadable file is replaced under the default argument. With false it has
    // to stay byte for byte, and the call still reports success.
    EXPECT_TRUE(DatabaseHelper::getInstance()->createDatabase("dress.db", false));
    EXPECT_EQ(readTextFile(copyPath()), "damaged, but another window has it open");
}

TEST_F(DatabaseHelperTest, MissingOrEmptyPackageGivesFalseAndNoCopy) {
    DatabaseHelper* helper = DatabaseHelper::getInstance();
    EXPECT_FALSE(helper->createDatabase("dress.db"));
    EXPECT_NE(helper->lastError().find("dress.db"), std::string::npos);
    EXPECT_NE(helper->lastError().find("missing"), std::string::npos) << helper->lastError();
    EXPECT_EQ(helper->lastFailure(), DatabaseHelper::Failure::PackageMissing);

    // A package that exists but has no bytes is a separate failure from a missing one, and it too
    // must leave the writable directory empty.
    writeTextFile(assets() + "dress.db", "");
    EXPECT_FALSE(helper->createDatabase("dress.db"));
    EXPECT_NE(helper->lastError().find("empty"), std::string::npos) << helper->lastError();
    EXPECT_EQ(helper->lastFailure(), DatabaseHelper::Failure::PackageUnreadable);
    EXPECT_TRUE(namesIn(writable()).empty());
}

TEST_F(DatabaseHelperTest, FailedWriteLeavesNoCopyAndNoTemporaryFile) {
    // Written before the limit is set, because the limit would stop this write as well. 200000
    // bytes cannot fit in 4096.
    writeTextFile(assets() + "dress.db", packageBytes(200000));
    // Files may not grow past 4 KB: the write fails half-way, as on a full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // afterwards.
    small.rlim_cur = 4096;
    // Growing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write returns an error that the helper can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool placed = DatabaseHelper::getInstance()->createDatabase("dress.db");
    // The limit covers the whole process, test output to files included, so it is lifted before
    // the first check and the result waits in `placed`.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(placed);
    EXPECT_TRUE(namesIn(writable()).empty());
    const std::string& why = DatabaseHelper::getInstance()->lastError();
    EXPECT_NE(why.find(copyPath()), std::string::npos) << why;
    EXPECT_NE(why.find("cannot be written"), std::string::npos) << why;
    EXPECT_EQ(DatabaseHelper::getInstance()->lastFailure(), DatabaseHelper::Failure::CopyNotWritten);
}

// A launch on a full disk can leave a zero-length copy behind (SQLite creates the file
// before it writes); it holds no photos to keep, and keeping it would keep the game empty.
TEST_F(DatabaseHelperTest, EmptyCopyIsReplacedByThePackagedOne) {
    // These bytes are no SQLite database, yet the call must succeed: an empty copy gives way to
    // the package as it is.
    std::string package = packageBytes(5000);
    writeTextFile(assets() + "dress.db", package);
    writeTextFile(copyPath(), "");
    DatabaseHelper* helper = DatabaseHelper::getInstance();
    ASSERT_TRUE(helper->createDatabase("dress.db")) << helper->lastError();
    // The helper is shared between tests, so a success has to clear a failure left by an earlier
    // call.
    EXPECT_EQ(helper->lastFailure(), DatabaseHelper::Failure::None);
    EXPECT_EQ(readTextFile(copyPath()), package);
}

TEST_F(DatabaseHelperTest, WritableDirectoryThatCannotExistIsNamed) {
    writeTextFile(assets() + "dress.db", packageBytes(64));
    // A plain file where a parent folder is needed makes creating the directory fail whatever
    // rights the user has, unlike permission bits.
    writeTextFile(_dir.path() + "plain-file", "x");
    std::string impossible = _dir.path() + "plain-file/data/";
    files()->setWritablePath(impossible);
    EXPECT_FALSE(DatabaseHelper::getInstance()->createDatabase("dress.db"));
    EXPECT_NE(DatabaseHelper::getInstance()->lastError().find(impossible), std::string::npos)
        << DatabaseHelper::getInstance()->lastError();
}

TEST_F(DatabaseHelperTest, DatabasePathInTheWritableDirectory) {
    std::vector<std::string> asserts;
    engine::setAssertObserver([&](const std::string& message) { asserts.push_back(message); });
    // The folder "some/" is dropped. No copy exists yet, so the path is still returned but one
    // assert is reported; once the file exists, the second call adds none.
    EXPECT_EQ(DatabaseHelper::getInstance()->databasePath("some/dress.db"), copyPath());
    EXPECT_EQ(asserts, std::vector<std::string>{"lDatabaseExist"});
    writeTextFile(copyPath(), "x");
    EXPECT_EQ(DatabaseHelper::getInstance()->databasePath("dress.db"), copyPath());
    EXPECT_EQ(asserts.size(), 1u);
    engine::setAssertObserver(nullptr);
}

TEST_F(DatabaseHelperTest, ConnectionOpensOnceOnTheCopy) {
    // The connection belongs to the process, so this runs in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs SetUp too, so it has its own folders. SQLite accepts the zero-length copy as
    // an empty database. The path's log line must appear once for two getInstance calls, and a
    // name set through one pointer must be readable through the other.
    EXPECT_EXIT(
        {
            writeTextFile(copyPath(), "");
            int openings = 0;
            engine::setLogObserver([&](engine::LogLevel, const std::string& m) {
                if (m == " " + copyPath() + " ") ++openings;
            });
            DbConn* first = DbConn::getInstance();
            DbConn* second = DbConn::getInstance();
            first->setModelName("princess");
            bool ok =
                first == second && first->isOpen() && openings == 1 && second->getModelName() == "princess";
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(DatabaseHelperTest, WithoutACopyTheConnectionReadsThePackagedFileAndChangesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SetUp leaves no copy, so the package is all there is to open. The delete must return -1 and
    // the row must still be counted afterwards. The empty writable directory shows that reading
    // did not create a copy.
    EXPECT_EXIT(
        {
            fs::create_directories(assets());
            sqlite3* db = nullptr;
            sqlite3_open((assets() + "dress.db").c_str(), &db);
            sqlite3_exec(db,
                         "create table dressphoto (id integer primary key, name text);"
                         "insert into dressphoto values (3, 'pp3.png');",
                         nullptr, nullptr, nullptr);
            sqlite3_close(db);
            DbConn* conn = DbConn::getInstance();
            int rows = conn->scalar("select count(*) from dressphoto");
            int changed = conn->statement("delete from dressphoto where id = 3");
            bool ok = rows == 1 && changed == -1 && conn->scalar("select count(*) from dressphoto") == 1 &&
                      namesIn(writable()).empty();
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
