// The threads that decode and write pictures for later frames run below the thread that
// draws the frames, whatever priority the game was started at.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GLTestEnvironment.h"
#include "TempDir.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PictureLoader.h"
#include "engine/renderer/PictureWriter.h"

namespace {

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The nice value of this process's thread called `name`; none when there is no such thread.
std::optional<int> niceOfThread(const std::string& name) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (firstLine(task.path() / "comm") != name) continue;
        // Fields after the command's closing parenthesis start with the third, the state;
        // the nice value is the nineteenth.
        const std::string stat = firstLine(task.path() / "stat");
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string field;
        for (int i = 3; i < 19; ++i) fields >> field;
        int nice = 0;
        if (fields >> nice) return nice;
    }
    return std::nullopt;
}

int ownNice() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

TEST(WorkerPriority, PictureWorkersRunTenStepsBelowTheFramesOrAtTheLowest) {
    TempDir dir;
    engine::Image* image = engine::Image::create();
    const std::vector<unsigned char> pixels(4 * 4 * 4, 200);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 4, 4, false));
    bool written = false;
    engine::PictureWriter::instance().write(image, dir.path() + "later.png", true,
                                            [&written](bool ok) { written = ok; });
    engine::PictureWriter::instance().waitForAll();
    ASSERT_TRUE(written);

    // The decoder gives way once the first frame is up; a job it takes after that shows it.
    engine::PictureLoader& loader = engine::PictureLoader::instance();
    loader.yieldToFrames();
    auto job = loader.load(dir.path() + "later.png");
    for (int i = 0; i < 10000 && !job->isDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(job->isDone());
    job->releaseImage();
    loader.dropFinished();

    const int expected = std::min(ownNice() + 10, 19);
    for (const char* worker : {"lumora-writer", "lumora-loader"}) {
        const std::optional<int> nice = niceOfThread(worker);
        ASSERT_TRUE(nice.has_value()) << worker << " not found";
        EXPECT_EQ(*nice, expected) << worker;
    }
    engine::AutoreleasePool::instance().drain();
}

}  // namespace
