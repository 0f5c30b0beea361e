#pragma once

#include <string>

// What this process holds in memory, from the kernel's and the allocator's figures and
// the engine's own counts, in megabytes.
struct ProcessMemory {
    double resident = 0;      // resident set now
    double residentPeak = 0;  // the highest resident set so far (VmHWM)
    // The resident set split by what is mapped: the GL driver's files (the software
    // rasterizer's compiler and driver libraries and its shader cache), every other
    // file (our program and its libraries), and anonymous memory (heaps and stacks).
    double driverFiles = 0;
    double otherFiles = 0;
    double anonymous = 0;
    // The allocator's heap: in use, and free but not given back to the system.
    double heapInUse = 0;
    double heapFree = 0;
    // The engine's: GL objects of pictures and of render targets (the driver keeps
    // these in its heap; a target's depth buffer counts with it), and decoded pictures not
    // yet freed; the samples of the decoded sound effects.
    double textures = 0;
    double targets = 0;
    double depth = 0;  // of `targets`, their depth buffers
    double pictures = 0;
    double effects = 0;

    // Every figure above; the split by mapping only with `withMappings` (it reads
    // /proc/self/smaps, which takes a while).
    static ProcessMemory measure(bool withMappings);
    // Resident set now, cheap enough for every frame.
    static double residentNow();
    // The figures as RESULT fields ("textures_mb=.. targets_mb=.. ...").
    std::string fields() const;
};
