/*
 * Stands in for a platform by turning each service call into one log line and one trace record,
 * both produced by record. Only two calls do more: getSdCardPath answers from FileUtils, and
 * popAlertDialog also passes its text to the presenter.
 */
#include "platform/DesktopHost.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace {

// `fields` is a copy because the call name is put in front of it. The details are formatted before
// that, so the log line does not name the call twice.
void record(const char* call, engine::TraceFields fields = {}) {
    std::string details = fields.empty() ? std::string() : " " + engine::Trace::formatFields(fields);
    engine::logInfo("PLATFORM: %s%s", call, details.c_str());
    fields.insert(fields.begin(), {"call", call});
    engine::Trace::instance().record("platform", fields);
}

}  // namespace

void DesktopHost::showMoreGame() {
    record("showMoreGame");
}

void DesktopHost::endSession() {
    record("endSession");
}

void DesktopHost::showNewsBlast() {
    record("showNewsBlast");
}

std::string DesktopHost::getSdCardPath() {
    return engine::FileUtils::getInstance()->getPicturesPath();
}

void DesktopHost::popAlertDialog(const std::string& text) {
    record("alert", {{"message", text}});
    // Without a presenter the alert is left in the log and trace only.
    if (_presenter) _presenter(text);
}

void DesktopHost::refreshDCIM(const std::string& path) {
    record("refreshDCIM", {{"path", path}});
}

void DesktopHost::adSetDebugMode(AdKind kind, bool on) {
    record("adSetDebugMode", {{"kind", static_cast<int>(kind)}, {"on", on}});
}

void DesktopHost::adPreload(AdKind kind, bool autoShow) {
    record("adPreload", {{"kind", static_cast<int>(kind)}, {"autoShow", autoShow}});
}

void DesktopHost::adSetLayout(int code) {
    record("adSetLayout", {{"code", code}});
}

void DesktopHost::adRemove(AdKind kind) {
    record("adRemove", {{"kind", static_cast<int>(kind)}});
}
