/*
 * Turns the program's arguments into a CommandLine and holds the help text. parseCommandLine walks
 * the arguments once, writing each accepted option straight into `out`; options that take a value
 * fetch it through a small lambda that also moves the index on. The first bad option or value
 * stops the walk with false and a message in `error`, and by then `out` may be partly filled. The
 * benchmark's name is checked only after the walk. When an option is repeated, the later value
 * replaces the earlier one.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

bool parseSize(const char* text, int& w, int& h, std::string& error) {
    int a = 0, b = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "640x960" converts two items and passes, "640x960p"
    // converts three and "640" only one, so both are refused.
    if (std::sscanf(text, "%dx%d%c", &a, &b, &tail) != 2 || a < kMinFrameSide || b < kMinFrameSide) {
        error = std::string("--size wants WxH, got ") + text;
        return false;
    }
    // Tested apart from the lower limit so the message can say why: 5000x960 is well formed but
    // too large, while 64x4096 is accepted.
    if (a > kMaxFrameSide || b > kMaxFrameSide) {
        error = std::string("--size ") + text +
                " is larger than the game can fill: each side can be at most " +
                std::to_string(kMaxFrameSide) + " pixels";
        return false;
    }
    // Written only once both sides have passed, so a refused size leaves the caller's width and
    // height as they were.
    w = a;
    h = b;
    return true;
}

// Scripts name files the way a shell does, from the current folder; a bare name would
// otherwise be looked up among the game's assets.
std::string fromCurrentFolder(const std::string& path) {
    std::error_code ec;
    // The error_code form reports failure without throwing, and the path is then kept as typed.
    // The file need not exist: run from /work, "demo.txt" becomes "/work/demo.txt".
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

}  // namespace

const char* usageText() {
    // One string literal, so the caller must not free it. The defaults and limits in it are typed
    // by hand and have to follow CommandLine and the checks below.
    return "Usage: lumora [options]\n"
           "  (no options)            play in a 640 x 960 window; the mouse is the finger, Escape is back,\n"
           "                          F11 the whole screen\n"
           "  --size WxH              window size in pixels, 64 to 4096 a side (e.g. 1080x1920, 1536x2048);\n"
           "                          a wider one than 3 : 4 shows the game in a portrait column\n"
           "  --data-dir DIR          writable directory (default $XDG_DATA_HOME/lumora/)\n"
           "  --pictures-dir DIR      where exported photos go (default the XDG pictures folder)\n"
           "  --assets DIR            content folder (default: assets/ next to the program)\n"
           "  --headless              run offscreen on the fixed 1/60 s clock\n"
           "  --script FILE           run a scripted session (implies --headless)\n"
           "  --trace FILE            write the session trace (JSON lines)\n"
           "  --demo [--out DIR]      play a whole session headless, writing screenshots to DIR\n"
           "  --princess N            the princess the demo chooses (1 to 4)\n"
           "  --bench [sprites|dabs|fill|scenes|changes|launch|memory|all]\n"
           "                          run the benchmarks and print RESULT lines; with --size, the scene,\n"
           "                          change, launch and memory ones run in that window as the game does\n"
           "  --dabs N                dabs a frame of the dab benchmark (default 200)\n"
           "  --soak N [--seed S]     play N random inputs headless (same seed, same session)\n"
           "  --first-frame-fd FD     launch headless, show the first frame, write the launch's timings\n"
           "                          to the open file descriptor FD and quit (the launch benchmark)\n"
           "  --verbose               print debug log lines\n"
           "  --help                  this text\n";
}

bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Captures the index by reference: taking a value also steps over it, so the loop does not
        // read it as an option. The next argument is taken whatever it looks like, even with a
        // leading dash.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        // Parsing goes on after this, so a bad option later in the line still makes the call fail.
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            out.help = true;
        } else if (!std::strcmp(arg, "--headless")) {
            out.headless = true;
        } else if (!std::strcmp(arg, "--verbose")) {
            out.verbose = true;
        } else if (!std::strcmp(arg, "--demo")) {
            out.demo = true;
            out.headless = true;
        } else if (!std::strcmp(arg, "--bench")) {
            out.bench = "all";
            // The name is optional: "--bench --dabs 50" keeps "all", because an argument that
            // starts with a dash is left for the next turn of the loop.
            if (i + 1 < argc && argv[i + 1][0] != '-') out.bench = argv[++i];
            out.headless = true;
        } else if (!std::strcmp(arg, "--first-frame-fd")) {
            const char* v = value(arg);
            if (!v) return false;
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it on success, so an old value
            // would look like a failure.
            errno = 0;
            long fd = std::strtol(v, &end, 10);
            // end == v means no digits were found, and a non-zero *end means text after them, as
            // in "12x". Only the number's range is checked here, not whether the descriptor is
            // open.
            if (errno || end == v || *end || fd < 0 || fd > 65535) {
                error = std::string(arg) + " wants a file descriptor, got " + v;
                return false;
            }
            out.firstFrameFd = static_cast<int>(fd);
            out.headless = true;
        } else if (!std::strcmp(arg, "--dabs")) {
            const char* v = value(arg);
            if (!v) return false;
            char* end = nullptr;
            errno = 0;
            long number = std::strtol(v, &end, 10);
            if (errno || end == v || *end || number < 1 || number > 100000) {
                error = std::string("--dabs wants a whole number from 1 to 100000, got ") + v;
                return false;
            }
            // The limit of 100000 checked above keeps this narrowing from long exact.
            out.benchDabs = static_cast<int>(number);
        } else if (!std::strcmp(arg, "--soak") || !std::strcmp(arg, "--seed")) {
            bool soak = !std::strcmp(arg, "--soak");
            const char* v = value(arg);
            if (!v) return false;
            char* end = nullptr;
            errno = 0;
            long number = std::strtol(v, &end, 10);
            // A soak starts at 1 because 0 in soakEvents means no soak, while 0 is a valid seed.
            // The upper limit fits a 32-bit long, so the cast to unsigned below keeps the value.
            if (errno || end == v || *end || number < (soak ? 1 : 0) || number > 2000000000L) {
                error = std::string(arg) + " wants a whole number, got " + v;
                return false;
            }
            // Only --soak turns headless on; a seed alone changes nothing but soakSeed.
            if (soak) {
                out.soakEvents = number;
                out.headless = true;
            } else {
                out.soakSeed = static_cast<unsigned>(number);
            }
        } else if (!std::strcmp(arg, "--princess")) {
            const char* v = value(arg);
            if (!v) return false;
            // Exactly one character is allowed, so "04" and "12" are refused and the digit
            // converts by subtraction: '3' - '0' is 3.
            if (std::strlen(v) != 1 || v[0] < '1' || v[0] > '4') {
                error = std::string("--princess wants 1 to 4, got ") + v;
                return false;
            }
            out.princess = v[0] - '0';
        } else if (!std::strcmp(arg, "--size")) {
            const char* v = value(arg);
            if (!v) return false;
            if (!parseSize(v, out.width, out.height, error)) return false;
            // Lets a typed 640x960 be told apart from the same default.
            out.sizeGiven = true;
        } else {
            // The remaining options all store one string, so the branch only picks which field
            // receives it; a new option of this kind needs one more test here.
            std::string* target = nullptr;
            if (!std::strcmp(arg, "--script"))
                target = &out.script;
            else if (!std::strcmp(arg, "--trace"))
                target = &out.trace;
            else if (!std::strcmp(arg, "--out"))
                target = &out.outDir;
            else if (!std::strcmp(arg, "--data-dir"))
                target = &out.dataDir;
            else if (!std::strcmp(arg, "--pictures-dir"))
                target = &out.picturesDir;
            else if (!std::strcmp(arg, "--assets"))
                target = &out.assetsDir;
            // Checked before the value is read, so a mistyped last option is reported as unknown
            // and not as lacking a value.
            if (!target) {
                error = std::string("unknown option ") + arg;
                return false;
            }
            const char* v = value(arg);
            if (!v) return false;
            *target = v;
            // Only the script's path is made absolute; the other strings are stored as typed.
            if (target == &out.script) {
                out.script = fromCurrentFolder(out.script);
                out.headless = true;
            }
        }
    }
    // An empty name means no benchmark was asked for. A new benchmark has to be added to this list
    // as well as to the usage text, or it is refused here.
    if (!out.bench.empty() && out.bench != "sprites" && out.bench != "dabs" && out.bench != "scenes" &&
        out.bench != "changes" && out.bench != "fill" && out.bench != "launch" && out.bench != "memory" &&
        out.bench != "all") {
        error = "unknown benchmark " + out.bench;
        return false;
    }
    return true;
}
