/*
 * Runs the game binary through the shell and reads back its output, trace and screenshots for the
 * tests. Failures come back as plain values, such as exit code -1, an empty string or {0, 0}, so
 * the tests' own checks report them.
 */
#include "LumoraProcess.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// Inside single quotes the shell leaves everything but the quote itself alone, so each quote
// closes the string, adds an escaped one and reopens it: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

RunResult runLumora(const std::vector<std::string>& args) {
    std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + shellQuote(LUMORA_BIN);
    for (const std::string& a : args) command += " " + shellQuote(a);
    // popen reads only stdout, so stderr is joined to it.
    command += " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> chunk;
    size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) result.output.append(chunk.data(), n);
    int status = pclose(pipe);
    // A game killed by a signal reports 128 plus its number, as shells do: abort(), signal 6,
    // gives 134.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<nlohmann::json> readTrace(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) lines.push_back(parsed);
    }
    return lines;
}

// Keeps the trace's order, which lets callers use front() and back() as first and last.
std::vector<nlohmann::json> eventsOf(const std::vector<nlohmann::json>& trace, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const auto& line : trace) {
        if (line.value("event", "") == event) out.push_back(line);
    }
    return out;
}

std::pair<int, int> pngSize(const std::string& path) {
    std::string data = readFile(path);
    // 24 bytes reach just past the height: width is at 16, height at 20.
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0) return {0, 0};
    // Big-endian: 00 00 02 80 gives 2 * 256 + 128 = 640. The casts stop bytes from 0x80 up being
    // sign-extended.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(data[at]) << 24) |
               (static_cast<unsigned char>(data[at + 1]) << 16) |
               (static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]);
    };
    return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

}  // namespace e2e
