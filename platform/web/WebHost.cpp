/*
 * Offers a finished photo to the player as a browser download, since a web page has no gallery to
 * refresh. refreshDCIM records the call as on the desktop, then offerDownload copies the file into
 * a blob and clicks a temporary link to it.
 */
#include "platform/web/WebHost.h"

#include <emscripten/emscripten.h>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace {

// clang-format off
EM_JS(int, offerDownload, (const char* path, const char* name, const char* type), {
    try {
        var bytes = FS.readFile(UTF8ToString(path));
        var blob = new Blob([bytes], {type: UTF8ToString(type)});
        var link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = UTF8ToString(name);
        document.body.appendChild(link);
        link.click();
        link.remove();
        // Revoked a minute later, not at once, because the browser may still be reading the blob
        // after the click.
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
        // Means the click raised no exception, not that the file was stored.
        return 1;
    } catch (e) {
        console.error("download failed: " + e);
        return 0;
    }
});
// clang-format on

}  // namespace

void WebHost::refreshDCIM(const std::string& path) {
    DesktopHost::refreshDCIM(path);
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (!offerDownload(path.c_str(), name.c_str(), "image/jpeg")) {
        engine::logError("PLATFORM: the browser did not take the photo %s", name.c_str());
        return;
    }
    engine::Trace::instance().record("platform", {{"call", "download"}, {"name", name}});
}
