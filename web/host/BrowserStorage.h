#pragma once

#include <functional>
#include <string>

// The writable folder kept in the browser's IndexedDB: mounted and read back before the
// game starts, and written through after every change to a file in it.
namespace storage {

// Mounts `folder` and loads what an earlier visit left there, then calls `ready`
// (also when the browser keeps no storage: the folder then lives in memory, logged).
void mount(const std::string& folder, std::function<void()> ready);

}  // namespace storage
