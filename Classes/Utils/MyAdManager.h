#pragma once

// The game's side of the host's advertising service. For the player it keeps banners
// off the screen and offers three navigation shortcuts. Created on first use and
// kept for the process.
class MyAdManager {
public:
    static MyAdManager* getInstance();

    // At launch: debug mode off and preloading (no automatic showing) for every ad
    // kind, banner layout code 167.
    void initAd();
    // Keeps the banner off: removes it and logs " =======  removeAds".
    void showBannerAd();
    void removeBannerAd();

    // ControlManager::goSelect().
    void firstShowAd();
    // ControlManager::goShow().
    void lastShowAd();
    // ControlManager::goHome().
    void backHome();

private:
    MyAdManager() = default;
};
