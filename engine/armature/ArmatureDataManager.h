#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace engine {

// The process-wide store of armature data read from export files, keyed by armature name.
// Each file is read once; armatures built from it share its data.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // Reads the export file `configFilePath` (relative asset path or absolute) and registers
    // its armatures. True when the file is loaded (or already was). False, after one log line
    // "ARMATURE: <path>: <reason>", when it is missing or bad; nothing is registered then.
    bool addArmatureFileInfo(const std::string& configFilePath);
    // Forgets the armatures that file registered. Armatures already built keep their data.
    void removeArmatureFileInfo(const std::string& configFilePath);
    bool isArmatureFileLoaded(const std::string& configFilePath) const;

    // Null when no loaded file holds `name`. The data stays valid as long as it is held.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;

    // Forgets every file and armature.
    void removeAll();

private:
    ArmatureDataManager() = default;

    struct Entry {
        std::shared_ptr<const ArmatureData> data;
        std::string file;  // the file that registered it; a later file may replace it
    };
    std::map<std::string, Entry> _armatures;
    std::map<std::string, std::vector<std::string>> _files;  // file -> armature names
};

}  // namespace engine
