/*
 * Forwards each call to the SystemFunctionManager singleton, looked up anew every time. Since no
 * host is remembered here, a call reaches the host held at that moment, and results such as the
 * storage path may change when the host does.
 */
#include "platform/ZRSystemFunction.h"

#include "platform/SystemFunctionManager.h"

void ZRSystemFunction::showMoreGame() {
    SystemFunctionManager::getInstance()->showMoreGame();
}

bool ZRSystemFunction::hasMoreGames() {
    return SystemFunctionManager::getInstance()->hasMoreGames();
}

void ZRSystemFunction::endSession() {
    SystemFunctionManager::getInstance()->endSession();
}

void ZRSystemFunction::showNewsBlast() {
    SystemFunctionManager::getInstance()->showNewsBlast();
}

std::string ZRSystemFunction::getSdCardPath() {
    return SystemFunctionManager::getInstance()->getSdCardPath();
}

void ZRSystemFunction::popAlertDialog(const std::string& text) {
    SystemFunctionManager::getInstance()->popAlertDialog(text);
}

void ZRSystemFunction::refreshDCIM(const std::string& path) {
    SystemFunctionManager::getInstance()->refreshDCIM(path);
}
