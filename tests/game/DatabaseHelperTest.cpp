#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "Db/DatabaseHelper.h"
#include "Db/DbConn.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename());
    return names;
}

// A packaged assets folder and an empty writable directory; FileUtils points at them
// for the length of a test.
class DatabaseHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedRoot = files()->getResourceRoot();
        files()->setResourceRoot(assets());
        files()->setSearchPaths({""});
        fs::create_directories(writable());
        files()->setWritablePath(writable());
    }
    void TearDown() override {
        files()->setResourceRoot(_savedRoot);
        files()->setWritablePath("");
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    std::string assets() const { return _dir.path() + "assets/"; }
    std::string writable() const { return _dir.path() + "data/"; }
    std::string copyPath() const { return writable() + "dress.db"; }

    // Bytes that are not text, so any conversion on the way would show.
    static std::string packageBytes(size_t size) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 256);
        return bytes;
    }

    TempDir _dir;
    std::string _savedRoot;
};

TEST(DatabaseHelperFileName, LastPieceOfThePath) {
    struct Case {
        const char* path;
        const char* name;
    };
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

TEST_F(DatabaseHelperTest, FirstLaunchCopiesByteForByteAndLaterLaunchesKeepTheCopy) {
    std::string package = packageBytes(70000);
    writeTextFile(assets() + "dress.db", package);
    DatabaseHelper* helper = DatabaseHelper::getInstance();
    ASSERT_TRUE(helper->createDatabase("dress.db")) << helper->lastError();
    EXPECT_EQ(helper->lastError(), "");
    EXPECT_EQ(readTextFile(copyPath()), package);
    EXPECT_EQ(namesIn(writable()), std::vector<std::string>{"dress.db"});

    // The player's copy changed, and so did the packaged file: the copy stays.
    writeTextFile(copyPath(), "changed by the album");
    writeTextFile(assets() + "dress.db", packageBytes(100));
    EXPECT_TRUE(helper->createDatabase("dress.db"));
    EXPECT_EQ(readTextFile(copyPath()), "changed by the album");
}

TEST_F(DatabaseHelperTest, MissingOrEmptyPackageGivesFalseAndNoCopy) {
    DatabaseHelper* helper = DatabaseHelper::getInstance();
    EXPECT_FALSE(helper->createDatabase("dress.db"));
    EXPECT_NE(helper->lastError().find("dress.db"), std::string::npos);
    EXPECT_NE(helper->lastError().find("missing"), std::string::npos) << helper->lastError();
    EXPECT_EQ(helper->lastFailure(), DatabaseHelper::Failure::PackageMissing);

    writeTextFile(assets() + "dress.db", "");
    EXPECT_FALSE(helper->createDatabase("dress.db"));
    EXPECT_NE(helper->lastError().find("empty"), std::string::npos) << helper->lastError();
    EXPECT_EQ(helper->lastFailure(), DatabaseHelper::Failure::PackageUnreadable);
    EXPECT_TRUE(namesIn(writable()).empty());
}

TEST_F(DatabaseHelperTest, FailedWriteLeavesNoCopyAndNoTemporaryFile) {
    writeTextFile(assets() + "dress.db", packageBytes(200000));
    // Files may not grow past 4 KB: the write fails half-way, as on a full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool placed = DatabaseHelper::getInstance()->createDatabase("dress.db");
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
    std::string package = packageBytes(5000);
    writeTextFile(assets() + "dress.db", package);
    writeTextFile(copyPath(), "");
    DatabaseHelper* helper = DatabaseHelper::getInstance();
    ASSERT_TRUE(helper->createDatabase("dress.db")) << helper->lastError();
    EXPECT_EQ(helper->lastFailure(), DatabaseHelper::Failure::None);
    EXPECT_EQ(readTextFile(copyPath()), package);
}

TEST_F(DatabaseHelperTest, WritableDirectoryThatCannotExistIsNamed) {
    writeTextFile(assets() + "dress.db", packageBytes(64));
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
