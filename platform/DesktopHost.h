#pragma once

#include "platform/PlatformHost.h"

// The host on the desktop: there is no Android side, so each service is logged
// ("PLATFORM: ...") and recorded in the trace as {"event":"platform","call":...};
// photos go to the desktop pictures folder; alerts are shown through the scene
// layer's presenter when one is set. It has no catalogue of more games.
//
// Trace calls: "showMoreGame", "endSession", "showNewsBlast", "alert" (message),
// "refreshDCIM" (path), "adSetDebugMode" (kind, on), "adPreload" (kind, autoShow),
// "adSetLayout" (code), "adRemove" (kind).
class DesktopHost : public PlatformHost {
public:
    void showMoreGame() override;
    bool hasMoreGames() const override { return false; }
    void endSession() override;
    void showNewsBlast() override;
    // FileUtils' pictures folder.
    std::string getSdCardPath() override;
    void popAlertDialog(const std::string& text) override;
    void refreshDCIM(const std::string& path) override;

    void adSetDebugMode(AdKind kind, bool on) override;
    void adPreload(AdKind kind, bool autoShow) override;
    void adSetLayout(int code) override;
    void adRemove(AdKind kind) override;

    void setAlertPresenter(AlertPresenter presenter) override { _presenter = std::move(presenter); }

private:
    AlertPresenter _presenter;
};
