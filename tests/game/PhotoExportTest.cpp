/*
 * Sends pictures through saveToAlumn and compares three outcomes: the result handed to the
 * callback, the files in the gallery folder, and the platform calls written to the trace. A helper
 * waits for the picture writer before it returns, so those places can be read straight after an
 * export. Failures are brought about by a file-size limit, a missing host or a null picture. The
 * umask, the size limit, the signal handler and the host belong to the whole process, so the tests
 * that change them also put them back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "PhotoFixture.h"
#include "engine/renderer/PictureWriter.h"
#include "platform/AlumnAdapter.h"
#include "platform/ZRFileUtility.h"

namespace {

using nlohmann::json;

class PhotoExportTest : public PhotoTest {
protected:
    // A picture of noise, which JPEG cannot squeeze much.
    static engine::Image* noisePicture(int side) {
        // Widening the first factor makes the whole product size_t arithmetic; a side of 300 gives
        // 360000 bytes, four for each pixel.
        std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4);
        uint32_t state = 12345;
        for (size_t i = 0; i < pixels.size(); ++i) {
            // The fixed seed and the unsigned wrap at 32 bits give the same noise in each run. The
            // top byte is used because the low bits of such a generator repeat after short cycles.
            state = state * 1664525u + 1013904223u;
            pixels[i] = (i % 4 == 3) ? 255 : static_cast<unsigned char>(state >> 24);
        }
        engine::Image* image = engine::Image::create();
        return image->initWithRawData(pixels.data(), side, side, false) ? image : nullptr;
    }

    // saveToAlumn's result, once the writer has written the photo (or failed to), or
    // -1 when it was never told.
    static int exportResult(engine::Image* picture) {
        // The callback holds a reference to this local, so the wait below must finish before the
        // function returns.
        int result = -1;
        AlumnAdapter::saveToAlumn(picture, [&result](bool saved) { result = saved ? 1 : 0; });
        engine::PictureWriter::instance().waitForAll();
        return result;
    }

    std::vector<std::string> platformCalls() const {
        std::vector<std::string> calls;
        for (const json& call : traced("platform")) calls.push_back(call["call"]);
        return calls;
    }
};

TEST_F(PhotoExportTest, CreateDirectoryMakesOneFolderAndRefusesWhatIsInTheWay) {
    writeTextFile(_dir.path() + "file", "x");
    // The mask is pinned so the mode check does not depend on the shell that runs the test: 0777
    // without 022 leaves 0755.
    const mode_t oldMask = ::umask(022);
    const struct {
        std::string path;
        bool ok;
    } cases[] = {
        {_dir.path() + "fresh", true},       {_dir.path() + "fresh", true},  // already there
        {_dir.path() + "file", false},       {_dir.path() + "missing/child", false},
        {_dir.path() + "file/child", false}, {"", false},
    };
    // The rows run in order, and the second one needs the folder made by the first.
    for (const auto& c : cases) EXPECT_EQ(ZRFileUtility::createDirectory(c.path), c.ok) << c.path;
    ::umask(oldMask);
    struct stat info;
    ASSERT_EQ(::stat((_dir.path() + "fresh").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u) << "the folder ignored the file-mode mask";
}

TEST_F(PhotoExportTest, TheStoragePathComesFromTheHostWithoutItsTrailingSlash) {
    // picturesDir() ends in a slash, so adding one back shows that exactly one was taken off.
    EXPECT_EQ(ZRFileUtility::getStoragePath() + "/", picturesDir());
}

TEST_F(PhotoExportTest, AWriteCutShortLeavesNoFileAndReportsFailure) {
    engine::Image* picture = noisePicture(300);
    ASSERT_NE(picture, nullptr);
    // The folder is made while there is no limit, so the failure below comes from writing the
    // photo and not from a missing folder.
    ASSERT_TRUE(ZRFileUtility::createDirectory(ZRFileUtility::getStoragePath() + "/Lumora"));
    // A file-size limit far below the photo's size stands in for a full disk.
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Only the soft limit is lowered, because an ordinary process may raise it again up to the
    // unchanged hard limit.
    small.rlim_cur = 40000;
    // By default SIGXFSZ ends the process. Once it is ignored, a write beyond the limit fails with
    // an error instead, so this must come before the limit is set.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit is lifted; the limit applies to each file
    // this process writes.
    const int saved = exportResult(picture);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(filesIn(galleryDir()).empty()) << "a partial photo was left behind";
    EXPECT_TRUE(platformCalls().empty()) << "the gallery was told of a file that is not there";

    // Without the limit the same picture goes through.
    EXPECT_EQ(exportResult(picture), 1);
    EXPECT_EQ(filesIn(galleryDir()).size(), 1u);
    // The trace covers both exports, so a single call here also shows that the failed one added
    // none.
    EXPECT_EQ(platformCalls(), std::vector<std::string>{"refreshDCIM"});
}

// The player learns where the photo is: a photo kept only in the album names the folder
// that could not take it.
TEST_F(PhotoExportTest, TheMessageSaysWhereThePhotoIs) {
    const std::string folder = ZRFileUtility::getStoragePath() + "/Lumora";
    // The album flag matters only when the export failed, so the first two rows expect the same
    // message.
    const struct {
        bool exported, inAlbum;
        std::string message;
    } cases[] = {
        {true, true, AlumnAdapter::kSavedMessage},
        {true, false, AlumnAdapter::kSavedMessage},
        {false, true, "Your image could not be saved to " + folder + ", but it is in the game's album."},
        {false, false, AlumnAdapter::kFailedMessage},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlumnAdapter::resultMessage(c.exported, c.inAlbum), c.message) << c.exported << c.inAlbum;
}

TEST_F(PhotoExportTest, NoPictureOrNoStorageIsAFailure) {
    // The two causes are tested apart: first a good picture with no host to name a folder, then a
    // working host with no picture.
    SystemFunctionManager::getInstance()->setHost(nullptr);
    EXPECT_EQ(exportResult(noisePicture(8)), 0);
    SystemFunctionManager::getInstance()->setHost(std::make_unique<DesktopHost>());
    EXPECT_EQ(exportResult(nullptr), 0);
    EXPECT_TRUE(filesIn(galleryDir()).empty());
    EXPECT_TRUE(platformCalls().empty());
}

}  // namespace
