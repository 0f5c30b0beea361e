/*
 * Checks that particle descriptions in XML property-list form are parsed into a config, that
 * absent keys get defaults, and that bad input is refused with a reason. The parser returns
 * success as a bool and writes the config and the error text through its arguments. One test reads
 * a fixture file; the others build their text with plist(), mostly by adding keys to the smallest
 * description that parses.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/particles/ParticleConfig.h"

namespace {

using engine::ParticleConfig;

const std::string kSparkle =
    std::string(LUMORA_SOURCE_DIR) + "/tests/engine/fixtures/particles/sparkle.plist";

// Gives an empty string when the file cannot be opened. The parser refuses empty text as invalid
// XML, so a missing fixture shows up as a failed parse.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The body is inserted as it is, without escaping, so it must already be well-formed XML. In a
// valid description it alternates keys and values.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// Holds just the two required keys. A case that appends one bad entry to it can therefore fail
// only because of that entry.
const std::string kMinimal =
    "<key>maxParticles</key><integer>10</integer><key>textureFileName</key><string>p.png</string>";

TEST(ParticleConfig, ReadsTheKeysAndKeepsDefaultsForTheRest) {
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(ParticleConfig::parse(readFile(kSparkle), c, error)) << error;
    EXPECT_EQ(c.maxParticles, 60);
    EXPECT_FLOAT_EQ(c.duration, -1.f);
    EXPECT_FLOAT_EQ(c.life, 2.f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.5f);
    // Derived from two other values: 60 particles / 2 s of life = 30 a second.
    EXPECT_FLOAT_EQ(c.emissionRate, 30.f) << "maxParticles / particleLifespan";
    EXPECT_FLOAT_EQ(c.speed, 60.f) << "a number written as <string>";
    EXPECT_FLOAT_EQ(c.gravity.y, -20.f);
    EXPECT_FLOAT_EQ(c.posVar.x, 40.f);
    EXPECT_FLOAT_EQ(c.startSize, 24.f);
    EXPECT_FLOAT_EQ(c.endSize, 6.f);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.85f);
    EXPECT_FLOAT_EQ(c.startColor.r, 1.f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0.f);
    EXPECT_FLOAT_EQ(c.endSpin, 360.f);
    EXPECT_EQ(c.blendFunc.src, 770u);
    EXPECT_EQ(c.blendFunc.dst, 1u);
    EXPECT_EQ(c.textureFileName, "dot.png");
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
    EXPECT_EQ(c.positionType, 0);
    EXPECT_FLOAT_EQ(c.startRadius, 100.f);
}

TEST(ParticleConfig, RadialModeEmissionRateAndFallbacks) {
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(ParticleConfig::parse(
        plist(kMinimal + "<key>emitterType</key><real>1</real>"
                         "<key>maxRadius</key><real>80</real><key>minRadius</key><real>5</real>"
                         "<key>rotatePerSecond</key><real>45</real>"
                         "<key>emissionRate</key><real>12.5</real>"
                         "<key>blendFuncSource</key><integer>12345</integer>"
                         "<key>positionType</key><integer>2</integer>"
                         "<key>textureImageData</key><string>H4sI</string>"),
        c, error))
        << error;
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Radius);
    EXPECT_FLOAT_EQ(c.startRadius, 80.f);
    EXPECT_FLOAT_EQ(c.endRadius, 5.f);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 45.f);
    // A rate given in the description is used as it stands instead of being derived.
    EXPECT_FLOAT_EQ(c.emissionRate, 12.5f);
    // Only the source factor is given, and it is unknown; the pair as a whole then falls back, not
    // just the bad half.
    EXPECT_EQ(c.blendFunc, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED) << "an unknown factor falls back";
    EXPECT_EQ(c.positionType, 2);
}

TEST(ParticleConfig, RejectsBadDescriptionsWithAReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The cases go from broken XML through structure and required keys to single values. An empty
    // texture name counts as missing. 1e30 is finite and fits a float, so it gets a reason of its
    // own, apart from "nan" and "fast".
    const std::vector<Case> cases = {
        {"empty", "", "not valid XML"},
        {"not xml", "<plist><dict><key>a</key>", "not valid XML"},
        {"no dict", "<plist><array/></plist>", "no top-level <dict>"},
        {"no maxParticles", plist("<key>textureFileName</key><string>p.png</string>"),
         "missing \"maxParticles\""},
        {"no texture", plist("<key>maxParticles</key><integer>10</integer>"), "missing \"textureFileName\""},
        {"empty texture",
         plist("<key>maxParticles</key><integer>1</integer><key>textureFileName</key><string/>"),
         "missing \"textureFileName\""},
        {"zero particles",
         plist("<key>maxParticles</key><integer>0</integer><key>textureFileName</key><string>p</string>"),
         "outside 1 to 10000"},
        {"too many particles",
         plist("<key>maxParticles</key><integer>20000</integer><key>textureFileName</key><string>p</string>"),
         "outside 1 to 10000"},
        {"bad real", plist(kMinimal + "<key>speed</key><real>fast</real>"), "is not a finite number"},
        {"nan", plist(kMinimal + "<key>speed</key><real>nan</real>"), "is not a finite number"},
        {"string not number", plist(kMinimal + "<key>angle</key><string>up</string>"),
         "does not hold a number"},
        {"array as number", plist(kMinimal + "<key>angle</key><array/>"), "does not hold a number"},
        {"huge", plist(kMinimal + "<key>speed</key><real>1e30</real>"), "out of range"},
        {"key without value", plist("<key>maxParticles</key>"), "has no value"},
        {"value without key", plist("<real>1</real>"), "without a <key>"},
    };
    for (const Case& c : cases) {
        ParticleConfig config;
        // None of the texts holds a 7, so a parser that wrote to the output before failing would
        // be caught by the last check.
        config.maxParticles = 7;
        std::string error;
        EXPECT_FALSE(ParticleConfig::parse(c.text, config, error)) << c.what;
        // The reason is searched for inside the message, so the wording around it is free to
        // change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(config.maxParticles, 7) << c.what << ": a failed parse leaves the output alone";
    }
}

}  // namespace
