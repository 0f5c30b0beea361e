#pragma once

#include <functional>
#include <string>

// Ad kinds of the host's advertising service, by the codes the host uses.
enum class AdKind : int {
    Banner = 2720,
    Rectangle = 2721,
};

// Shows an alert inside the game (set by the scene layer on hosts without dialogs).
using AlertPresenter = std::function<void(const std::string& message)>;

// The services the host application gives the game. Every call is fire-and-forget on
// the main thread; a host reports its own failures in the log and carries on.
class PlatformHost {
public:
    virtual ~PlatformHost() = default;

    virtual void showMoreGame() = 0;
    // False when the host has no catalogue of more games to open: the game then shows
    // no button for it.
    virtual bool hasMoreGames() const { return true; }
    virtual void endSession() = 0;
    virtual void showNewsBlast() = 0;
    // The folder exported photos go under, ending in "/"; empty when the host has none.
    virtual std::string getSdCardPath() = 0;
    virtual void popAlertDialog(const std::string& text) = 0;
    virtual void refreshDCIM(const std::string& path) = 0;

    virtual void adSetDebugMode(AdKind kind, bool on) = 0;
    virtual void adPreload(AdKind kind, bool autoShow) = 0;
    virtual void adSetLayout(int code) = 0;
    virtual void adRemove(AdKind kind) = 0;

    // Hosts that show their own dialogs ignore the presenter.
    virtual void setAlertPresenter(AlertPresenter presenter) {}
};
