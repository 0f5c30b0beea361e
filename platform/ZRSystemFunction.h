#pragma once

#include <string>

// What the game asks of the host application. Stateless: create one per call
// (ZRSystemFunction().showMoreGame()). Every call goes through the bridge singleton
// and is fire-and-forget; failures are only logged.
class ZRSystemFunction {
public:
    void showMoreGame();
    // Whether the host has a catalogue of more games to show.
    bool hasMoreGames();
    // Called just before the process ends.
    void endSession();
    void showNewsBlast();
    // The host's storage folder for exported photos, ending in "/"; empty when the
    // host has none.
    std::string getSdCardPath();
    void popAlertDialog(const std::string& text);
    // Asks the host to show the new file at `path` in the picture gallery.
    void refreshDCIM(const std::string& path);
};
