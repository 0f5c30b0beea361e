/*
 * Keeps parsed armature data by name, together with the file each entry came from. Loading fills
 * two maps: file to armature names, and armature name to data. Removal uses both, so a file takes
 * away only the entries it still owns. Data is handed out as shared pointers, so armatures already
 * created keep theirs after a removal.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/ArmatureFileParser.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return &instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    if (_files.count(configFilePath)) return true;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(configFilePath)) {
        logError("ARMATURE: %s: file not found", configFilePath.c_str());
        return false;
    }
    std::string text = files->getStringFromFile(configFilePath);
    // Parsing goes into a local list, so a failed file leaves both maps as they were and can be
    // added again later.
    std::vector<ArmatureData> armatures;
    std::string error;
    if (!ArmatureFileParser::parse(text, armatures, error)) {
        logError("ARMATURE: %s: %s", configFilePath.c_str(), error.c_str());
        return false;
    }
    std::vector<std::string>& names = _files[configFilePath];
    for (ArmatureData& armature : armatures) {
        names.push_back(armature.name);
        // The name is copied first because the move below empties the source. An armature name
        // that is already known is replaced and now belongs to this file.
        std::string name = armature.name;
        _armatures[name] = Entry{std::make_shared<const ArmatureData>(std::move(armature)), configFilePath};
    }
    logInfo("ARMATURE: loaded %s (%zu armatures)", configFilePath.c_str(), names.size());
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto file = _files.find(configFilePath);
    if (file == _files.end()) return;
    for (const std::string& name : file->second) {
        auto it = _armatures.find(name);
        // If files A and B both hold the same name and B was loaded later, removing A leaves B's
        // entry. The end check also covers a name listed twice in one file.
        if (it != _armatures.end() && it->second.file == configFilePath) _armatures.erase(it);
    }
    _files.erase(file);
}

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& configFilePath) const {
    return _files.count(configFilePath) != 0;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = _armatures.find(name);
    return it == _armatures.end() ? nullptr : it->second.data;
}

void ArmatureDataManager::removeAll() {
    _armatures.clear();
    _files.clear();
}

}  // namespace engine
