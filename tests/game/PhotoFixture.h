/*
 * Gives photo tests a database, a pictures folder and helpers that make, list and compare
 * pictures. SetUp builds the table through its own SQLite connection, closes that, and only then
 * opens the same file through the shared DbConn that the game code uses. The connection, the
 * pictures path and the model name live in singletons that outlast a test, so TearDown resets
 * them. The pixel helpers work on rows of four bytes a pixel in the order red, green, blue, alpha.
 */
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Db/DataManager.h"
#include "Db/DbConn.h"
#include "SceneFixture.h"
#include "Utils/UserManager.h"
#include "engine/base/FileUtils.h"
#include "engine/math/Color.h"
#include "engine/renderer/Image.h"

// The show and album scenes over a database holding only an empty "dressphoto" table,
// with a pictures folder of their own under the test's writable directory.
class PhotoTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        sqlite3* db = nullptr;
        // The table is created only if the file opened. The handle is closed either way, since
        // SQLite can hand one back even when opening fails, and closing a null handle does
        // nothing.
        const bool built = sqlite3_open((_dir.path() + "dress.db").c_str(), &db) == SQLITE_OK &&
                           sqlite3_exec(db, "CREATE TABLE dressphoto (id INTEGER PRIMARY KEY, name TEXT);",
                                        nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        // Checked after the close, because a failed assertion returns at once and would leave the
        // handle open.
        ASSERT_TRUE(built);
        ASSERT_TRUE(DbConn::getInstance()->open(_dir.path() + "dress.db"));
        engine::FileUtils::getInstance()->setPicturesPath(picturesDir());
    }

    // The base is torn down first, so code that runs while the scenes go still finds the database
    // open.
    void TearDown() override {
        SceneTest::TearDown();
        DbConn::getInstance()->closeDB();
        engine::FileUtils::getInstance()->setPicturesPath("");
        UserManager::getInstance()->setModelShowName("");
    }

    // The folder helpers end in a slash, so a file name can be appended directly.
    std::string picturesDir() const { return _dir.path() + "pictures/"; }
    std::string galleryDir() const { return picturesDir() + "Lumora/"; }
    std::string writable(const std::string& name) const { return _dir.path() + name; }

    // Every file name in `folder`, sorted; empty when the folder is missing.
    static std::vector<std::string> filesIn(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code error;
        // With an error code passed in, a folder that cannot be opened gives an empty range
        // instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so sorting makes the result comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // A PNG of `width` x `height` in `colour`, with a transparent margin of `margin`
    // pixels when one is given.
    static bool writePicture(const std::string& path, int width, int height, const engine::Color4B& colour,
                             int margin = 0) {
        // The buffer starts as transparent black and the loops skip the margin. A 10 x 8 picture
        // with margin 2 is filled for x 2 to 7 and y 2 to 5; a margin of half the size or more
        // fills nothing.
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0);
        for (int y = margin; y < height - margin; ++y) {
            for (int x = margin; x < width - margin; ++x) {
                unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = colour.r;
                p[1] = colour.g;
                p[2] = colour.b;
                p[3] = colour.a;
            }
        }
        engine::Image* image = engine::Image::create();
        return image->initWithRawData(pixels.data(), width, height, false) && image->saveToFile(path, true);
    }

    // The ids and names of "dressphoto", newest first.
    static std::vector<std::pair<int, std::string>> photoRows() {
        // Ids and names are copied into plain pairs, so tests can compare them with literals; the
        // order comes from the query.
        std::vector<std::pair<int, std::string>> rows;
        for (DressPhoto* photo : DataManager::getInstance()->queryDressPhotoAll(
                 "select id,name from dressphoto order by id desc"))
            rows.emplace_back(photo->getIid(), photo->getName());
        return rows;
    }

    static void addPhotoRow(int id, const std::string& name) {
        // An assertion in a helper ends only the helper, so the calling test goes on after a
        // failed insert.
        ASSERT_EQ(DataManager::getInstance()->insert("insert into dressphoto (id, name) values (" +
                                                     std::to_string(id) + ", '" + name + "')"),
                  1);
    }

    // The pixel at (x, y), top row first.
    static engine::Color4B pixelAt(const engine::Image& image, int x, int y) {
        // There is no range check, so x and y must lie inside the image. At width 10, the pixel
        // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
        const unsigned char* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }

    // Alpha is not compared, and the tolerance is inclusive for each channel: 100 against 103
    // passes at 3 and fails at 2.
    static bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
};
