// The album's steps and the launch's renewal of the database, stopped (SIGKILL) or
// failed (EIO) at each file operation in turn, every one of them. Whatever the point:
// no row is ever without its picture, no other photo's picture changes, a reported
// success is true, and the next launch leaves the folder whole: no temporaries, no
// picture without a row, a database that passes its integrity check.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "LumoraProcess.h"
#include "engine/renderer/Image.h"

namespace {

namespace fs = std::filesystem;

enum class Mode { Kill, Fail };

const char* modeName(Mode mode) {
    return mode == Mode::Kill ? "kill" : "fail";
}

struct Step {
    e2e::ChildResult run;
    long operations = -1;  // reported at a normal exit: how many points there were
};

// One driver step on the folders under `root`, with the fault at operation `at` (0: none).
Step drive(const std::string& root, const std::vector<std::string>& args, long at = 0,
           Mode mode = Mode::Kill) {
    e2e::ChildOptions options;
    options.args = {LUMORA_ASSETS, root + "/data", root + "/pictures"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.timeoutSeconds = 60;
    if (at > 0) {
        options.env = {std::string("LD_PRELOAD=") + FAULT_SHIM, "LUMORA_FAULT_DIR=" + root,
                       "LUMORA_FAULT_AT=" + std::to_string(at),
                       std::string("LUMORA_FAULT_MODE=") + modeName(mode)};
    }
    Step step;
    step.run = e2e::runChild(ALBUM_DRIVER, options);
    std::smatch found;
    static const std::regex count("fault-shim: (\\d+) operations");
    if (std::regex_search(step.run.output, found, count)) step.operations = std::stol(found[1]);
    return step;
}

// Opened for writing, as the game's next launch would: a transaction a crash left open
// is rolled back first.
std::map<int, std::string> photoRows(const std::string& database, std::string& integrity) {
    std::map<int, std::string> rows;
    integrity = "cannot open";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            integrity = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        statement = nullptr;
        if (sqlite3_prepare_v2(db, "select id, name from dressphoto", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const unsigned char* name = sqlite3_column_text(statement, 1);
                rows[sqlite3_column_int(statement, 0)] = name ? reinterpret_cast<const char*>(name) : "";
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

int contentVersion(const std::string& database) {
    sqlite3* db = nullptr;
    int version = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "pragma user_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return version;
}

bool runSql(const std::string& database, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(database.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

std::vector<std::string> temporariesUnder(const std::string& root) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

// The album pictures in the data folder, by name, with their bytes.
std::map<std::string, std::string> albumPictures(const std::string& data) {
    std::map<std::string, std::string> pictures;
    static const std::regex form("pp[1-9][0-9]*\\.png");
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename();
        if (std::regex_match(name, form)) pictures[name] = e2e::readFile(entry.path());
    }
    return pictures;
}

// The colour of a picture's first pixel, or -1 when it is not a whole picture.
long colourOf(const std::string& path) {
    engine::Image* image = engine::Image::create();
    if (!image->initWithFile(path) || image->getWidth() != 32 || image->getHeight() != 48) return -1;
    const unsigned char* p = image->getData();
    return p[0] << 16 | p[1] << 8 | p[2];
}

class FaultInjection : public ::testing::TestWithParam<Mode> {
protected:
    // A launched data folder with photos 1, 2 and 3 (colours 1, 2, 3 in red).
    void SetUp() override {
        ASSERT_EQ(drive(_prepared.path(), {"launch"}).run.exitCode, 0);
        for (const char* red : {"1", "2", "3"}) {
            Step added = drive(_prepared.path(), {"add", red, "0", "0"});
            ASSERT_EQ(added.run.exitCode, 0) << added.run.output;
        }
        _pictures = albumPictures(data(_prepared.path()));
        ASSERT_EQ(_pictures.size(), 3u);
    }

    static std::string data(const std::string& root) { return root + "/data"; }

    void writeOrphan() const { e2e::writeFile(data(_prepared.path()) + "/pp4.png", "left by a crash"); }

    // A fresh copy of the prepared folders for one fault point.
    std::string freshCopy(const e2e::TempDir& dir) const {
        const std::string root = dir.path() + "/run";
        fs::copy(_prepared.path(), root, fs::copy_options::recursive);
        return root;
    }

    // Runs `args` with the fault at each operation in turn, checking each outcome
    // with `check(root, step)` and then the launch after it.
    template <typename Check>
    void atEveryOperation(const std::vector<std::string>& args, Check check) {
        const Mode mode = GetParam();
        long points = 0;
        for (long at = 1; at < 1000; ++at) {
            SCOPED_TRACE(std::string(modeName(mode)) + " at operation " + std::to_string(at));
            e2e::TempDir dir;
            const std::string root = freshCopy(dir);
            Step step = drive(root, args, at, mode);
            ASSERT_FALSE(step.run.timedOut);
            if (step.operations >= 0 && step.operations < at) break;  // past the last one
            ++points;
            if (mode == Mode::Kill) {
                ASSERT_EQ(step.run.exitCode, 128 + SIGKILL) << step.run.output;
            } else {
                ASSERT_TRUE(step.run.exitCode == 0 || step.run.exitCode == 1) << step.run.output;
            }
            check(root, step);
            Step next = drive(root, {"launch"});
            ASSERT_EQ(next.run.exitCode, 0) << next.run.output;
            expectWholeFolder(root);
        }
        EXPECT_GT(points, 5) << "the step did fewer file operations than it must";
        std::printf("%s: %ld fault points\n", modeName(mode), points);
    }

    // Every row has its picture, every picture its row, nothing unfinished is left.
    void expectWholeFolder(const std::string& root) const {
        std::string integrity;
        std::map<int, std::string> rows = photoRows(data(root) + "/dress.db", integrity);
        EXPECT_EQ(integrity, "ok");
        std::map<std::string, std::string> pictures = albumPictures(data(root));
        for (const auto& [id, name] : rows)
            EXPECT_TRUE(pictures.count(name)) << name << " has a row, no picture";
        for (const auto& [name, bytes] : pictures) {
            bool listed = false;
            for (const auto& row : rows) listed = listed || row.second == name;
            EXPECT_TRUE(listed) << name << " was left without a row";
        }
        EXPECT_EQ(temporariesUnder(root), std::vector<std::string>{});
    }

    // Photos other than `except` keep their rows and their exact pictures.
    void expectOthersUntouched(const std::string& root, const std::string& except) const {
        std::string integrity;
        std::map<int, std::string> rows = photoRows(data(root) + "/dress.db", integrity);
        std::map<std::string, std::string> pictures = albumPictures(data(root));
        for (const auto& [name, bytes] : _pictures) {
            if (name == except) continue;
            EXPECT_EQ(pictures[name], bytes) << name << " changed";
            bool listed = false;
            for (const auto& row : rows) listed = listed || row.second == name;
            EXPECT_TRUE(listed) << name << " lost its row";
        }
        for (const auto& [id, name] : rows)
            EXPECT_TRUE(pictures.count(name)) << name << " has a row, no picture";
    }

    e2e::TempDir _prepared;
    std::map<std::string, std::string> _pictures;
};

TEST_P(FaultInjection, DeletingAPhoto) {
    atEveryOperation({"remove", "2"}, [&](const std::string& root, const Step& step) {
        expectOthersUntouched(root, "pp2.png");
        std::string integrity;
        std::map<int, std::string> rows = photoRows(data(root) + "/dress.db", integrity);
        std::map<std::string, std::string> pictures = albumPictures(data(root));
        if (rows.count(2)) {
            EXPECT_EQ(pictures["pp2.png"], _pictures.at("pp2.png"))
                << "a photo kept its row, not its picture";
            EXPECT_NE(step.run.exitCode, 0) << "a delete was reported that did not happen";
        }
        if (step.run.exitCode == 1) {
            EXPECT_TRUE(rows.count(2)) << "a delete was reported as failed";
        }
    });
}

TEST_P(FaultInjection, AddingAPhoto) {
    // A picture an earlier crash left without its row holds the next id's name.
    atEveryOperation({"add", "200", "0", "0"}, [&](const std::string& root, const Step& step) {
        expectOthersUntouched(root, "");
        std::string integrity;
        std::map<int, std::string> rows = photoRows(data(root) + "/dress.db", integrity);
        EXPECT_LE(rows.size(), 4u);
        const bool added = rows.size() == 4u;
        if (added) {
            EXPECT_EQ(colourOf(data(root) + "/" + rows.rbegin()->second), 200 << 16);
        }
        if (step.run.exitCode == 0) {
            EXPECT_TRUE(added) << "an add was reported that did not happen";
        }
        if (step.run.exitCode == 1) {
            EXPECT_FALSE(added) << "an add was reported as failed";
            EXPECT_EQ(albumPictures(data(root)).size(), 3u) << "a failed add left its picture";
        }
    });
}

TEST_P(FaultInjection, AddingNextToAPictureWithoutARow) {
    writeOrphan();
    atEveryOperation({"add", "200", "0", "0"}, [&](const std::string& root, const Step&) {
        EXPECT_EQ(e2e::readFile(data(root) + "/pp4.png"), "left by a crash")
            << "a file it did not make was touched";
    });
}

TEST_P(FaultInjection, RenewingAnOutdatedCopy) {
    const std::string copy = data(_prepared.path()) + "/dress.db";
    const int packaged = contentVersion(std::string(LUMORA_ASSETS) + "/dress.db");
    ASSERT_GT(packaged, 0);
    ASSERT_TRUE(runSql(copy, "pragma user_version = 0; delete from dress;"));
    atEveryOperation({"launch"}, [&](const std::string& root, const Step&) {
        // Old or new, never a mixture: the copy is whole and holds the album.
        expectOthersUntouched(root, "");
        std::string integrity;
        EXPECT_EQ(photoRows(data(root) + "/dress.db", integrity).size(), 3u);
        EXPECT_EQ(integrity, "ok");
    });
    e2e::TempDir dir;
    const std::string root = freshCopy(dir);
    ASSERT_EQ(drive(root, {"launch"}).run.exitCode, 0);
    EXPECT_EQ(contentVersion(data(root) + "/dress.db"), packaged);
}

// Windows on one data folder adding photos at the same time, while others launch: every
// add gets its own id and keeps its own picture, and no launch sweeps what another
// window is writing.
TEST(TwoWindows, AddingAtOnceWhileOthersLaunch) {
    e2e::TempDir dir;
    const std::string root = dir.path();
    ASSERT_EQ(drive(root, {"launch"}).run.exitCode, 0);
    constexpr int kAdds = 12;
    std::vector<std::string> failures;
    std::mutex lock;
    auto window = [&](const char* green) {
        for (int i = 0; i < kAdds; ++i) {
            Step step = drive(root, {"add", std::to_string(i + 1), green, "0"});
            if (step.run.exitCode != 0) {
                std::lock_guard<std::mutex> hold(lock);
                failures.push_back(step.run.output);
            }
        }
    };
    std::thread first(window, "100");
    std::thread second(window, "200");
    std::thread launches([&] {
        for (int i = 0; i < kAdds; ++i) drive(root, {"launch"});
    });
    first.join();
    second.join();
    launches.join();
    EXPECT_EQ(failures, std::vector<std::string>{});

    std::string integrity;
    std::map<int, std::string> rows = photoRows(root + "/data/dress.db", integrity);
    EXPECT_EQ(integrity, "ok");
    ASSERT_EQ(rows.size(), 2u * kAdds);
    std::set<long> colours;
    for (const auto& [id, name] : rows) colours.insert(colourOf(root + "/data/" + name));
    std::set<long> expected;
    for (int i = 1; i <= kAdds; ++i) {
        expected.insert(i << 16 | 100 << 8);
        expected.insert(i << 16 | 200 << 8);
    }
    EXPECT_EQ(colours, expected) << "a photo took another's picture";
    ASSERT_EQ(drive(root, {"launch"}).run.exitCode, 0);
    EXPECT_EQ(albumPictures(root + "/data").size(), 2u * kAdds);
    EXPECT_EQ(temporariesUnder(root), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(, FaultInjection, ::testing::Values(Mode::Kill, Mode::Fail),
                         [](const auto& info) { return std::string(modeName(info.param)); });

}  // namespace
