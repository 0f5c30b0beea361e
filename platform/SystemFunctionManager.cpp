/*
 * Routes each service call to whichever host is held at that moment. Most calls ask hostFor for
 * the host, which logs the failure when there is none, and then forward their arguments unchanged.
 * The alert presenter is stored here as well as in the host, so it can be set before a host exists
 * and survives a change of host.
 */
#include "platform/SystemFunctionManager.h"

#include "engine/base/Log.h"
#include "platform/DesktopHost.h"

SystemFunctionManager* SystemFunctionManager::getInstance() {
    // Created on first use and never deleted, so the bridge still answers calls made while static
    // objects are being destroyed at exit.
    static SystemFunctionManager* instance = new SystemFunctionManager();
    return instance;
}

SystemFunctionManager::SystemFunctionManager() : _host(std::make_unique<DesktopHost>()) {}

void SystemFunctionManager::setHost(std::unique_ptr<PlatformHost> host) {
    // The previous host is destroyed here, so a pointer taken earlier from getHost() must not be
    // used after this call.
    _host = std::move(host);
    // A new host knows nothing of a presenter set earlier, so it is handed over again.
    if (_host && _presenter) _host->setAlertPresenter(_presenter);
}

void SystemFunctionManager::setAlertPresenter(AlertPresenter presenter) {
    _presenter = std::move(presenter);
    // The host gets a copy; the bridge keeps its own for the next setHost.
    if (_host) _host->setAlertPresenter(_presenter);
}

PlatformHost* SystemFunctionManager::hostFor(const char* call) const {
    if (!_host) engine::logError("from jni: SystemFunctionManager::%s() failed!", call);
    return _host.get();
}

void SystemFunctionManager::showMoreGame() {
    if (PlatformHost* host = hostFor("showMoreGame")) host->showMoreGame();
}

bool SystemFunctionManager::hasMoreGames() const {
    // Bypasses hostFor on purpose: having no host is a plain "no" to this question and is not
    // logged as a failed call.
    return _host && _host->hasMoreGames();
}

void SystemFunctionManager::endSession() {
    if (PlatformHost* host = hostFor("endSession")) host->endSession();
}

void SystemFunctionManager::showNewsBlast() {
    if (PlatformHost* host = hostFor("showNewsBlast")) host->showNewsBlast();
}

std::string SystemFunctionManager::getSdCardPath() {
    PlatformHost* host = hostFor("getSdCardPath");
    return host ? host->getSdCardPath() : std::string();
}

void SystemFunctionManager::popAlertDialog(const std::string& text) {
    if (PlatformHost* host = hostFor("popAlertDialog")) host->popAlertDialog(text);
}

void SystemFunctionManager::refreshDCIM(const std::string& path) {
    if (PlatformHost* host = hostFor("refreshDCIM")) host->refreshDCIM(path);
}

void SystemFunctionManager::adSetDebugMode(AdKind kind, bool on) {
    if (PlatformHost* host = hostFor("adSetDebugMode")) host->adSetDebugMode(kind, on);
}

void SystemFunctionManager::adPreload(AdKind kind, bool autoShow) {
    if (PlatformHost* host = hostFor("adPreload")) host->adPreload(kind, autoShow);
}

void SystemFunctionManager::adSetLayout(int code) {
    if (PlatformHost* host = hostFor("adSetLayout")) host->adSetLayout(code);
}

void SystemFunctionManager::adRemove(AdKind kind) {
    if (PlatformHost* host = hostFor("adRemove")) host->adRemove(kind);
}
