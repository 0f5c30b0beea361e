/*
 * Passes advertising settings and banner removal to SystemFunctionManager, and navigation calls to
 * ControlManager. It keeps no state of its own, and neither banner method puts a banner on screen.
 */
#include "Utils/MyAdManager.h"

#include "Utils/ControlManager.h"
#include "engine/base/Log.h"
#include "platform/SystemFunctionManager.h"

namespace {
// A new AdKind has to be added here too, or initAd() passes it over.
constexpr AdKind kAllKinds[] = {AdKind::Banner, AdKind::Rectangle};
constexpr int kBannerLayout = 167;
}  // namespace

MyAdManager* MyAdManager::getInstance() {
    static MyAdManager* instance = new MyAdManager();
    return instance;
}

void MyAdManager::initAd() {
    SystemFunctionManager* ads = SystemFunctionManager::getInstance();
    for (AdKind kind : kAllKinds) ads->adSetDebugMode(kind, false);
    // A second loop, so that debug mode is set for both kinds before the first preload request.
    for (AdKind kind : kAllKinds) ads->adPreload(kind, false);
    ads->adSetLayout(kBannerLayout);
}

void MyAdManager::showBannerAd() {
    SystemFunctionManager::getInstance()->adRemove(AdKind::Banner);
    engine::logInfo(" =======  removeAds");
}

void MyAdManager::removeBannerAd() {
    SystemFunctionManager::getInstance()->adRemove(AdKind::Banner);
}

void MyAdManager::firstShowAd() {
    ControlManager::getInstance()->goSelect();
}

void MyAdManager::lastShowAd() {
    ControlManager::getInstance()->goShow();
}

void MyAdManager::backHome() {
    ControlManager::getInstance()->goHome();
}
