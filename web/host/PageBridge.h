#pragma once

#include <string>

// What the game tells the page it runs in (web/page/page.js reads it):
// window.lumoraStatus, #status, window.lumoraTrace, window.lumoraShots, window.lumoraExit.
namespace page {

// "running" once the first frame is drawn; "error" with the reason shown on the page;
// "done" when a scripted session or the game has ended.
void setStatus(const std::string& status, const std::string& message = "");
void setExit(int status);
void appendTrace(const std::string& jsonLine);
// A screenshot file handed to the page as a data URL under the script's name for it.
void handOverShot(const std::string& name, const std::string& path);
// One benchmark line, printed to the console and kept in window.lumoraResults.
void addResult(const std::string& line);

}  // namespace page
