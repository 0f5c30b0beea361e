/*
 * Collects the armature and particle files under the LUMORA_ASSETS folder by extension and runs
 * each through the engine's own parser, reporting the file name and the parser's message on
 * failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/armature/ArmatureFileParser.h"
#include "engine/particles/ParticleConfig.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    // Binary mode hands the parser the bytes as stored; a file that cannot be opened yields an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<fs::path> contentFiles(const std::string& extension) {
    std::vector<fs::path> files;
    // Iterating a missing folder would throw, so it gives an empty list instead, which the minimum
    // counts in the test then report.
    if (!fs::is_directory(LUMORA_ASSETS)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(LUMORA_ASSETS)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    return files;
}

// The content generator writes these files from the format documents; the engine must
// accept every one it ships, or the game shows nothing where they belong.
TEST(ContentFormats, EveryShippedArmatureAndParticleFileReads) {
    std::vector<fs::path> armatures = contentFiles(".ExportJson");
    std::vector<fs::path> particles = contentFiles(".plist");
    // Without these minimums an empty folder would pass, since the loops below would have nothing
    // to check.
    EXPECT_GE(armatures.size(), 3u) << "spa, make-up and dress armatures";
    EXPECT_GE(particles.size(), 1u);
    for (const fs::path& file : armatures) {
        std::vector<engine::ArmatureData> read;
        std::string error;
        EXPECT_TRUE(engine::ArmatureFileParser::parse(readFile(file), read, error)) << file << ": " << error;
        // Parsing alone is not enough: an armature without movements is valid to read but could
        // not be animated.
        for (const engine::ArmatureData& armature : read) {
            EXPECT_FALSE(armature.movements.empty())
                << file << ": " << armature.name << " has nothing to play";
        }
    }
    for (const fs::path& file : particles) {
        engine::ParticleConfig config;
        std::string error;
        EXPECT_TRUE(engine::ParticleConfig::parse(readFile(file), config, error)) << file << ": " << error;
    }
}

}  // namespace
