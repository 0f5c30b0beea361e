// Every asset path the scenes build from the shipped database rows, and every fixed path they
// load, must resolve through the search paths: pictures in sd/ with a twin in hd/ of exactly
// twice the pixels, data files (armatures, particles, the font) in data/ or sd/. The armature
// and particle files must name pictures that resolve too, and every tool sound a row names
// must be listed for the sound build.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An id goes straight into paths such as spa2/model/3/, but the own-hair pictures count from zero
// and use the id minus one.
const int kModelIds[] = {1, 2, 3, 4};

// Both sides start at zero, which stands for "could not be read"; ok() needs both to be positive,
// so a half-read size is refused too.
struct PixelSize {
    uint32_t w = 0, h = 0;
    bool ok() const { return w > 0 && h > 0; }
};

// Big-endian, as PNG and JPEG store their numbers: bytes 0x02 0x80 give 640. The caller must make
// sure that two bytes are readable at p.
uint32_t be16(const unsigned char* p) {
    return uint32_t(p[0]) << 8 | p[1];
}
uint32_t be32(const unsigned char* p) {
    return be16(p) << 16 | be16(p + 2);
}

// Binary mode keeps line ends as they are, so byte offsets hold. A file that cannot be opened
// reads as an empty string, not as an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Width and height from a PNG's IHDR chunk or a JPEG's start-of-frame marker; zero when the
// file is neither.
PixelSize pixelSize(const fs::path& p) {
    const std::string data = readFile(p);
    const auto* d = reinterpret_cast<const unsigned char*>(data.data());
    // The signature takes 8 bytes and the chunk length 4, so the IHDR tag sits at 12, the width at
    // 16 and the height at 20. Those fields end at byte 24, hence the size check first.
    if (data.size() >= 24 && data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && data.compare(12, 4, "IHDR") == 0)
        return {be32(d + 16), be32(d + 20)};
    if (data.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return {};
    size_t i = 2;
    // The furthest byte read below is i + 8, so this bound keeps every read inside the data.
    while (i + 9 < data.size()) {
        if (d[i] != 0xFF) return {};
        const unsigned char marker = d[i + 1];
        // The frame header holds the height before the width, at offsets 5 and 7, so they are
        // swapped here to fit PixelSize.
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) return {be16(d + i + 7), be16(d + i + 5)};
        // A segment's length counts its own two bytes but not the two marker bytes: a segment at 2
        // with length 16 leads to 20. Even a length of 0 moves on by 2, so the loop ends.
        i += 2 + be16(d + i + 2);
    }
    return {};
}

// The match is case-sensitive. The size test comes first because the unsigned subtraction would
// wrap for a path shorter than the ending.
bool isPicture(const std::string& path) {
    auto ends = [&](const char* s) {
        const std::string e(s);
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".png") || ends(".jpg");
}

// The three overloads differ in argument order, and the placeholders in fmt must follow the one
// chosen. A result over 255 characters is cut off.
std::string format(const char* fmt, const std::string& a) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a.c_str());
    return buf;
}
std::string format(const char* fmt, int a, const std::string& b) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a, b.c_str());
    return buf;
}
std::string format(const char* fmt, const std::string& a, int b) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a.c_str(), b);
    return buf;
}

// Collects every problem so one run lists all missing content at once.
class Content {
public:
    explicit Content(fs::path root) : root_(std::move(root)) {}

    // An sd picture of 100 x 50 needs an hd twin of exactly 200 x 100. Each check returns at its
    // first failure, so a path yields at most one problem.
    void picture(const std::string& path, const std::string& why) {
        // The path is recorded before it is checked, so a bad picture asked for again is not
        // reported twice; the first caller's reason is the one kept.
        if (!checked_.insert(path).second) return;
        const fs::path sd = root_ / "sd" / path, hd = root_ / "hd" / path;
        if (!fs::is_regular_file(sd)) return fail(path, why, "missing under sd/");
        if (!fs::is_regular_file(hd)) return fail(path, why, "missing under hd/");
        const PixelSize s = pixelSize(sd), h = pixelSize(hd);
        if (!s.ok() || !h.ok()) return fail(path, why, "not a PNG or JPEG picture");
        if (h.w != 2 * s.w || h.h != 2 * s.h) {
            std::ostringstream m;
            m << "hd twin is " << h.w << " x " << h.h << ", sd is " << s.w << " x " << s.h;
            fail(path, why, m.str());
        }
    }

    // A data file through the search paths (data/, sd/) or the assets folder itself, which the
    // engine tries after them ("data/stars_spinning.plist"). Empty when unresolved.
    fs::path data(const std::string& path, const std::string& why) {
        // The first hit wins. "data/stars_spinning.plist" is tried as data/data/, then sd/data/,
        // and is found only by the empty folder, which leaves the path directly under the root.
        for (const char* folder : {"data", "sd", ""}) {
            const fs::path p = root_ / folder / path;
            if (fs::is_regular_file(p)) return p;
        }
        // Unlike picture(), nothing here remembers earlier paths, so a missing data file is listed
        // once per request.
        fail(path, why, "missing under data/, sd/ and the assets folder");
        return {};
    }

    void any(const std::string& path, const std::string& why) {
        if (isPicture(path))
            picture(path, why);
        else
            data(path, why);
    }

    // Looks in sd/ only and records nothing, so callers can use it to choose between alternative
    // names. A missing hd twin still shows up when the chosen path goes through picture().
    bool exists(const std::string& picturePath) const {
        return fs::is_regular_file(root_ / "sd" / picturePath);
    }

    // Only notes the problem; the test fails later, when report() reads the list.
    void fail(const std::string& path, const std::string& why, const std::string& what) {
        problems_.push_back(path + " (" + why + "): " + what);
    }

    const std::vector<std::string>& problems() const { return problems_; }
    size_t checkedPictures() const { return checked_.size(); }

private:
    fs::path root_;
    // Paths already asked for, whether they passed or failed.
    std::set<std::string> checked_;
    std::vector<std::string> problems_;
};

using Row = std::map<std::string, std::string>;

// Turns each row into a map from column name to text. A statement that does not prepare marks the
// test as failed and gives no rows, so the caller's loop simply does not run.
std::vector<Row> query(sqlite3* db, const char* sql) {
    std::vector<Row> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        return rows;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        Row r;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            // SQLite owns this text and may drop it at the next step, so it is copied into the
            // row. NULL becomes an empty string.
            const unsigned char* t = sqlite3_column_text(st, c);
            r[sqlite3_column_name(st, c)] = t ? reinterpret_cast<const char*>(t) : "";
        }
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    return rows;
}

// A missing column, a NULL and text that is not a number all read as 0, which the tests below take
// as "off" or "none".
int num(const Row& r, const char* column) {
    return r.count(column) ? std::atoi(r.at(column).c_str()) : 0;
}

// Cuts each line at '#', then trims it: "  a.png # note" gives "a.png". Lines left blank are
// dropped, and trimming '\r' lets files with Windows line ends work.
std::vector<std::string> lines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const auto a = line.find_first_not_of(" \t\r"), b = line.find_last_not_of(" \t\r");
        if (a != std::string::npos) out.push_back(line.substr(a, b - a + 1));
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so the problems and the set of checked paths
// start empty every time.
class ContentPaths : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = std::string(LUMORA_ASSETS) + "/dress.db";
        // Read-only mode also keeps SQLite from creating an empty database when the file is
        // missing. A failure here skips the test body.
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << path;
    }
    // Runs even when SetUp failed, since SQLite normally hands out a handle that needs closing
    // after a failed open too; closing a null one does nothing.
    void TearDown() override { sqlite3_close(db_); }

    // Must be the last call of a test: problems added after it, or without it, would not fail
    // anything.
    void report() {
        std::ostringstream all;
        for (const std::string& p : content_.problems()) all << "\n  " << p;
        EXPECT_TRUE(content_.problems().empty()) << content_.problems().size() << " problems:" << all.str();
    }

    sqlite3* db_ = nullptr;
    Content content_{LUMORA_ASSETS};
};

TEST_F(ContentPaths, FixedPathsResolve) {
    const auto fixed = lines(fs::path(LUMORA_SOURCE_DIR) / "assets/art/fixed_paths.txt");
    // A missing or emptied list would otherwise pass with nothing checked.
    ASSERT_GT(fixed.size(), 50u);
    for (const std::string& p : fixed) content_.any(p, "fixed");
    report();
}

TEST_F(ContentPaths, DatabaseRowsResolve) {
    for (const Row& r : query(db_, "select * from dress")) {
        const std::string& name = r.at("name");
        // An iconcount of 5 means 0.png to 4.png, each with a chooser icon of the same number.
        for (int i = 0; i < num(r, "iconcount"); ++i) {
            content_.picture(format("dress/%s/%d.png", name, i), "dress item");
            content_.picture(format("dress/%s/icon/%d.png", name, i), "chooser icon");
        }
        if (num(r, "id") < 10) content_.picture(format("dressui/%s.png", name), "category button");
    }
    // The format has no place for the empty string; it is there only to select the overload that
    // takes a number first.
    for (int m : kModelIds) content_.picture(format("dress/hair_1/%d.png", m - 1, ""), "own hair");

    for (const Row& r : query(db_, "select * from spa")) {
        if (num(r, "isinitshow") == 1)
            for (int m : kModelIds)
                content_.picture(format("spa2/model/%d/%s.png", m, r.at("name")), "spa model");
    }
    // A make-up colour is drawn once for every princess's own eyes or lips, or once for all.
    auto colour = [this](const std::string& alias, int i, const std::string& why) {
        // The first princess's picture decides the layout: if make2/<alias>/1/<i>.png is there,
        // all four princesses must have one. If it is absent, the shared picture is required
        // instead, and that is the path a problem names.
        if (!content_.exists(format("make2/%s/1/%d.png", alias, i))) {
            content_.picture(format("make2/%s/%d.png", alias, i), why);
            return;
        }
        // No overload takes a string and two numbers, so the last part is appended: alias "lips",
        // princess 3 and colour 2 give make2/lips/3/2.png.
        for (int m : kModelIds)
            content_.picture(format("make2/%s/%d/", alias, m) + std::to_string(i) + ".png", why);
    };
    for (const Row& r : query(db_, "select * from make")) {
        if (num(r, "isinitshow") == 1)
            for (int m : kModelIds)
                content_.picture(format("make2/model/%d/%s.png", m, r.at("name")), "make model");
        if (num(r, "isinit") == 1) colour(r.at("aliasname"), 0, "stamped canvas");
    }

    for (const Row& t : query(db_, "select * from toolbar")) {
        const std::string &name = t.at("name"), &alias = t.at("aliasname");
        content_.picture(format("make/%s_d.png", name), "make tool");
        content_.picture(format("make/%s_s.png", name), "make tool");
        if (num(t, "ismovetool") == 1) content_.picture(format("make/%s_u.png", name), "held make tool");
        // This may ask for colour 0 again in the loop below; the set of checked paths makes that
        // harmless.
        if (num(t, "painttype") > 0) colour(alias, 0, "make canvas");
        const int op = num(t, "operationtype");
        if (op == 1 || op == 2 || op == 4)
            for (int i = 0; i < num(t, "iconcount"); ++i) colour(alias, i, "colour");
        // Icons are filed under the tool's name, while the colours above are filed under its
        // alias.
        if (num(t, "isshowicon") != 0)
            for (int i = 0; i < num(t, "iconcount"); ++i)
                content_.picture(format("make2/%s/icon/%d.png", name, i), "colour icon");
    }

    // Filled completely before use, because a row's uid and an operation's pid may point at any
    // tool.
    std::map<int, Row> spaTools;
    for (const Row& t : query(db_, "select * from toolbarspa")) spaTools[num(t, "id")] = t;
    for (const auto& [id, t] : spaTools) {
        // A positive uid makes the row borrow the name, and so the pictures, of the tool it points
        // to, one step deep. count() comes before the [] lookup, which would otherwise insert an
        // empty row into the map being walked. A broken link falls back to the row itself and is
        // reported.
        const Row& tool = num(t, "uid") > 0 && spaTools.count(num(t, "uid")) ? spaTools[num(t, "uid")] : t;
        if (num(t, "uid") > 0 && !spaTools.count(num(t, "uid")))
            content_.fail("toolbarspa " + std::to_string(id), "uid link", "names no tool");
        const std::string& name = tool.at("name");
        // Either the plain or the _d picture will do as the icon; when both are absent, the _d one
        // is reported.
        if (!content_.exists(format("spa/%s.png", name)))
            content_.picture(format("spa/%s_d.png", name), "spa icon");
        else
            content_.picture(format("spa/%s.png", name), "spa icon");
        // The _s picture is optional, but a tool that has one must have the _d picture too.
        if (content_.exists(format("spa/%s_s.png", name))) {
            content_.picture(format("spa/%s_s.png", name), "spa icon in use");
            content_.picture(format("spa/%s_d.png", name), "spa icon after use");
        }
        if (!content_.exists(format("spa/%s_u.png", name)))
            content_.picture(format("spa/%s.png", name), "held spa tool");
        else
            content_.picture(format("spa/%s_u.png", name), "held spa tool");
    }
    for (const Row& o : query(db_, "select * from operationspa")) {
        const int type = num(o, "operationtype");
        if (!spaTools.count(num(o, "pid")))
            content_.fail("operationspa " + o.at("id"), "pid", "names no tool");
        // Types 1 to 3 name a picture and type 4 a particle file; other types are checked only for
        // their pid.
        if (type >= 1 && type <= 3) content_.picture("spa2/" + o.at("usename") + ".png", "spa target");
        if (type == 4) content_.data(o.at("usename") + ".plist", "spa particles");
    }
    report();
}

// Armatures name their pictures; particle files name theirs, looked up next to the file first.
TEST_F(ContentPaths, ArmatureAndParticlePicturesResolve) {
    for (const char* name : {"KAVO1041_SPA", "KAVO1041_MAKE", "KAVO1041_DRESS"}) {
        const std::string file = std::string("animation/") + name + ".ExportJson";
        const fs::path p = content_.data(file, "armature");
        if (p.empty()) continue;
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // line turns into a readable failure.
        const auto doc = nlohmann::json::parse(readFile(p), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << file << " is not JSON";
        bool found = false;
        for (const auto& arm : doc.at("armatures")) {
            // Only the armature named like the file is examined; found catches a file that lacks
            // it, which would otherwise pass unchecked.
            if (arm.at("name") != name) continue;
            found = true;
            for (const auto& bone : arm.at("bones"))
                for (const auto& d : bone.value("displays", nlohmann::json::array()))
                    content_.picture(d.at("picture").get<std::string>(), file);
        }
        EXPECT_TRUE(found) << file << " holds no armature " << name;
    }
    std::vector<std::string> plists = {"data/stars_spinning.plist"};
    for (const Row& o : query(db_, "select usename from operationspa where operationtype = 4"))
        plists.push_back(o.at("usename") + ".plist");
    for (const std::string& plist : plists) {
        const fs::path p = content_.data(plist, "particles");
        if (p.empty()) continue;
        const std::string text = readFile(p);
        const std::string key = "<key>textureFileName</key>";
        const auto k = text.find(key);
        // A failed search gives npos, and searching from npos fails again, so the three results
        // can be tested together afterwards.
        const auto a = text.find("<string>", k), b = text.find("</string>", a);
        if (k == std::string::npos || a == std::string::npos || b == std::string::npos) {
            content_.fail(plist, "particles", "names no texture");
            continue;
        }
        // 8 is the length of "<string>": with a at 0 and b at 13, the 5 characters from 8 are
        // taken.
        const std::string texture = text.substr(a + 8, b - a - 8);
        // A texture beside its plist is enough by itself; only otherwise must it exist as an sd
        // and hd pair.
        if (!fs::is_regular_file(p.parent_path() / texture)) content_.picture(texture, plist);
    }
    report();
}

TEST_F(ContentPaths, ToolSoundsAreListedForTheSoundBuild) {
    const auto listed = lines(fs::path(LUMORA_SOURCE_DIR) / "assets/content/sounds.txt");
    const std::set<std::string> names(listed.begin(), listed.end());
    for (const char* table : {"toolbar", "toolbarspa"}) {
        const std::string sql = std::string("select picksound, usesound from ") + table;
        for (const Row& r : query(db_, sql.c_str()))
            for (const char* column : {"picksound", "usesound"}) {
                const std::string& s = r.at(column);
                // Names of two characters or fewer count as no sound, which also covers NULL
                // columns.
                if (s.size() > 2 && !names.count(s))
                    content_.fail(s, table, "not listed in assets/content/sounds.txt");
            }
    }
    report();
}

}  // namespace
