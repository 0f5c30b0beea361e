#pragma once

#include <memory>
#include <string>

#include "platform/PlatformHost.h"

// The bridge to the host application: holds the one host and forwards the game's
// calls to it. Starts with the desktop host; the JNI entry points replace it with the
// Android host object, or leave it empty until the host registers. A call made while
// no host is held logs "from jni: SystemFunctionManager::<call>() failed!" and does
// nothing.
class SystemFunctionManager {
public:
    static SystemFunctionManager* getInstance();

    // Takes ownership of `host`; null leaves the bridge without one.
    void setHost(std::unique_ptr<PlatformHost> host);
    PlatformHost* getHost() const { return _host.get(); }

    void showMoreGame();
    // False without a host or when the host has no catalogue of more games.
    bool hasMoreGames() const;
    void endSession();
    void showNewsBlast();
    // Empty when there is no host or the host has no path.
    std::string getSdCardPath();
    void popAlertDialog(const std::string& text);
    void refreshDCIM(const std::string& path);

    void adSetDebugMode(AdKind kind, bool on);
    void adPreload(AdKind kind, bool autoShow);
    void adSetLayout(int code);
    void adRemove(AdKind kind);

    // Where the desktop host shows alerts; kept across host changes.
    void setAlertPresenter(AlertPresenter presenter);

private:
    SystemFunctionManager();

    // The host, or null after logging that `call` failed.
    PlatformHost* hostFor(const char* call) const;

    std::unique_ptr<PlatformHost> _host;
    AlertPresenter _presenter;
};
