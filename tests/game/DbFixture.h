#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "Db/DbConn.h"
#include "engine/TempDir.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"

// Builds a database from `sqlFile` at `dbPath`; false when the SQL does not run.
inline bool buildDatabase(const std::string& sqlFile, const std::string& dbPath) {
    std::string sql = readTextFile(sqlFile);
    if (sql.empty()) return false;
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(dbPath.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Each test gets a fresh writable directory holding "dress.db" built from the small
// fixture in this folder, and the connection open on it.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(_dir.path().empty());
        engine::FileUtils::getInstance()->setWritablePath(_dir.path());
        ASSERT_TRUE(buildDatabase(std::string(LUMORA_SOURCE_DIR) + "/tests/game/db_fixture.sql", dbPath()));
        ASSERT_TRUE(DbConn::getInstance()->open(dbPath()));
    }
    void TearDown() override {
        engine::AutoreleasePool::instance().drain();
        DbConn::getInstance()->closeDB();
        engine::FileUtils::getInstance()->setWritablePath("");
    }

    std::string dbPath() const { return _dir.path() + "dress.db"; }
    const std::string& dir() const { return _dir.path(); }

private:
    TempDir _dir;
};
