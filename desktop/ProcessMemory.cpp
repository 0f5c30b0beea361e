/*
 * Gathers memory figures from three kinds of source and turns them all into megabytes: the
 * kernel's text files under /proc/self, glibc's allocator statistics, and the byte counters the
 * engine keeps. A cheap reading parses one short file. The full snapshot can also walk every
 * mapping of the process, sorting its resident kilobytes into driver, other file and anonymous. A
 * source that cannot be opened leaves its figures at zero instead of failing.
 */
#include "ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Texture2D.h"

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Mappings of the GL driver: Mesa's software rasterizer and the compiler it runs.
bool isDriverFile(const std::string& path) {
    // Any fragment may match anywhere in the path, so folders count as well as library names.
    for (const char* part : {"libLLVM", "/dri/", "libgallium", "mesa", "libglapi", "libGLdispatch", "libEGL",
                             "libGLES", "libGLX", "libz3", "libdrm"})
        if (path.find(part) != std::string::npos) return true;
    return false;
}

// The key must include its colon, as parsing starts right after it; strtol skips the blanks and
// stops before the unit. A missing key gives 0.
long statusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    const size_t length = std::strlen(key);
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0) return std::strtol(line.c_str() + length, nullptr, 10);
    return 0;
}

}  // namespace

double ProcessMemory::residentNow() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    // statm counts pages, not bytes: 25600 pages of 4096 bytes make 100 MB.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

ProcessMemory ProcessMemory::measure(bool withMappings) {
    ProcessMemory m;
    m.resident = statusKilobytes("VmRSS:") / 1024.0;
    m.residentPeak = statusKilobytes("VmHWM:") / 1024.0;
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps on their own are missing from uordblks, so hblkhd is added.
    m.heapInUse = static_cast<double>(heap.uordblks + heap.hblkhd) / kMegabyte;
    m.heapFree = static_cast<double>(heap.fordblks) / kMegabyte;
    m.textures = static_cast<double>(engine::Texture2D::pictureBytes()) / kMegabyte;
    // Depth bytes are already inside this sum; adding `depth` to it would count them twice.
    m.targets = static_cast<double>(engine::Texture2D::targetBytes() + engine::RenderTarget::depthBytes()) /
                kMegabyte;
    m.depth = static_cast<double>(engine::RenderTarget::depthBytes()) / kMegabyte;
    m.pictures = static_cast<double>(engine::Image::liveBytes()) / kMegabyte;
    m.effects = static_cast<double>(engine::AudioEngine::getInstance()->effectBytes()) / kMegabyte;
    if (!withMappings) return m;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, path;
    long driver = 0, other = 0, anonymous = 0;
    while (std::getline(smaps, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "Rss:") {
            long kb = 0;
            words >> kb;
            // An Rss line belongs to the mapping header read last. No path, or a bracketed one
            // such as [heap], means no file is behind it.
            if (path.empty() || path[0] == '[')
                anonymous += kb;
            else if (isDriverFile(path))
                driver += kb;
            else
                other += kb;
        } else if (first.find('-') != std::string::npos && first.back() != ':') {
            // A mapping's first line: range, permissions, offset, device, inode, path.
            std::string skip;
            // Needed for mappings without a path: the getline below then fails at the line's end
            // and leaves the string untouched, which would keep the previous mapping's path.
            path.clear();
            for (int i = 0; i < 4; ++i) words >> skip;
            std::getline(words >> std::ws, path);
        }
    }
    m.driverFiles = driver / 1024.0;
    m.otherFiles = other / 1024.0;
    m.anonymous = anonymous / 1024.0;
    return m;
}

// Without the mapping split its three figures print as 0.0. The peak is not among the fields.
std::string ProcessMemory::fields() const {
    char text[400];
    std::snprintf(
        text, sizeof text,
        "rss_mb=%.1f driver_files_mb=%.1f other_files_mb=%.1f anonymous_mb=%.1f heap_in_use_mb=%.1f "
        "heap_free_mb=%.1f textures_mb=%.1f targets_mb=%.1f depth_mb=%.1f pictures_mb=%.1f "
        "effects_mb=%.1f",
        resident, driverFiles, otherFiles, anonymous, heapInUse, heapFree, textures, targets, depth, pictures,
        effects);
    return text;
}
