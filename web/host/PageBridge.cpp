/*
 * Passes status, traces, screenshots and results from C++ to the page's window object. The calls
 * are synchronous and UTF8ToString copies the text, so each pointer need only live until its call
 * returns. The trace, shot and result containers must already exist on the page.
 */
#include "PageBridge.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, jsSetStatus, (const char* status, const char* message), {
    if (window.lumoraPage) window.lumoraPage.setStatus(UTF8ToString(status), UTF8ToString(message));
});

EM_JS(void, jsSetExit, (int status), {
    window.lumoraExit = status;
});

EM_JS(void, jsAppendTrace, (const char* line), {
    window.lumoraTrace.push(JSON.parse(UTF8ToString(line)));
});

EM_JS(void, jsHandOverShot, (const char* name, const char* path), {
    var bytes = FS.readFile(UTF8ToString(path));
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000) {
        // Each byte becomes one argument of the call, and engines limit how many a call may take,
        // hence the slices: 70000 bytes go as 32768, 32768 and 4464.
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    window.lumoraShots[UTF8ToString(name)] = "data:image/png;base64," + btoa(text);
});

EM_JS(void, jsAddResult, (const char* line), {
    var text = UTF8ToString(line);
    console.log(text);
    window.lumoraResults.push(text);
});
// clang-format on

namespace page {

void setStatus(const std::string& status, const std::string& message) {
    jsSetStatus(status.c_str(), message.c_str());
}

void setExit(int status) {
    jsSetExit(status);
}

void appendTrace(const std::string& jsonLine) {
    jsAppendTrace(jsonLine.c_str());
}

void handOverShot(const std::string& name, const std::string& path) {
    jsHandOverShot(name.c_str(), path.c_str());
}

void addResult(const std::string& line) {
    jsAddResult(line.c_str());
}

}  // namespace page
