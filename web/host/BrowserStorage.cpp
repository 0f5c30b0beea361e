/*
 * Keeps a folder of the in-memory file system in step with IndexedDB through IDBFS. The folder is
 * mounted, the file calls that change it are wrapped, and the saved contents are then loaded.
 * Success and failure both come back through lumoraStorageReady, which runs the stored callback.
 * Later changes share one state object, which lets a single sync run at a time.
 */
#include "BrowserStorage.h"

#include <emscripten/emscripten.h>

#include "engine/base/Log.h"

namespace {

std::function<void()> gReady;

}  // namespace

extern "C" {

// A null or empty error means success. The callback runs either way, so a browser without storage
// still gets past this point.
EMSCRIPTEN_KEEPALIVE void lumoraStorageReady(const char* error) {
    if (error && *error) {
        engine::logError(
            "FILES: the browser keeps no saved data (%s); this visit's settings and photos are not kept",
            error);
    }
    if (gReady) gReady();
}

EMSCRIPTEN_KEEPALIVE void lumoraStorageFailed(const char* error) {
    engine::logError("FILES: cannot write the saved data to the browser's storage: %s", error);
}

}  // extern "C"

// clang-format off
EM_JS(void, jsMount, (const char* folder), {
    var root = UTF8ToString(folder);
    var state = {pending: false, syncing: false, again: false, syncs: 0};
    window.lumoraStorage = state;
    var report = function(name, err) {
        Module.ccall(name, null, ["string"], [err ? String(err.message || err.name || err) : ""]);
    };
    try {
        if (!FS.analyzePath(root).exists) FS.mkdir(root);
        FS.mount(IDBFS, {}, root);
    } catch (e) {
        report("lumoraStorageReady", e);
        return;
    }
    // Written through after every change: whatever writes, renames or removes a file under
    // the folder marks it, and the marks of one frame are saved together once it returns.
    var inFolder = function(path) {
        // The added slash keeps neighbours out: with root /data, /data/a matches but /database
        // does not.
        return typeof path === "string" && (path === root || path.indexOf(root + "/") === 0);
    };
    var flush = function() {
        // The running sync may already have passed the changed file, so one more follows it,
        // however many requests arrive meanwhile.
        if (state.syncing) { state.again = true; return; }
        state.syncing = true;
        FS.syncfs(false, function(err) {
            state.syncing = false;
            state.syncs++;
            if (err) report("lumoraStorageFailed", err);
            if (state.again) { state.again = false; flush(); return; }
            state.pending = false;
        });
    };
    var mark = function() {
        if (state.pending && !state.syncing) return;
        state.pending = true;
        setTimeout(flush, 0);
    };
    var watch = function(name, pathOf) {
        var original = FS[name];
        FS[name] = function() {
            var result = original.apply(FS, arguments);
            if (inFolder(pathOf(arguments))) mark();
            return result;
        };
    };
    watch("write", function(args) { return args[0] && args[0].path; });
    watch("ftruncate", function(args) { var s = FS.getStream(args[0]); return s && s.path; });
    watch("truncate", function(args) { return args[0]; });
    watch("unlink", function(args) { return args[0]; });
    watch("rename", function(args) { return args[1]; });
    watch("rmdir", function(args) { return args[0]; });
    watch("mkdir", function(args) { return args[0]; });
    FS.syncfs(true, function(err) { report("lumoraStorageReady", err); });
});
// clang-format on

namespace storage {

// The callback is stored first because a failed mount calls it before jsMount returns. The
// trailing slash is dropped because inFolder adds its own: /data/ would become /data// and miss
// /data/a.
void mount(const std::string& folder, std::function<void()> ready) {
    gReady = std::move(ready);
    std::string root = folder;
    if (!root.empty() && root.back() == '/') root.pop_back();
    jsMount(root.c_str());
}

}  // namespace storage
