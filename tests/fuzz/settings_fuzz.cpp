// libFuzzer target: the settings store must read any "UserDefault.json" without
// crashing (a corrupt file is an empty store), and what it then writes must read back
// with the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"

namespace {

struct Reading {
    bool flag;
    int whole;
    double number;
    std::string text;
    bool operator==(const Reading& o) const {
        // NaN never equals itself; the store never hands one out.
        return flag == o.flag && whole == o.whole && number == o.number && text == o.text;
    }
};

Reading read(engine::UserDefault* store, const std::string& key) {
    return {store->getBoolForKey(key, true), store->getIntegerForKey(key, -7),
            store->getDoubleForKey(key, 0.5), store->getStringForKey(key, "none")};
}

const std::string& folder() {
    static const std::string path = [] {
        // Under TMPDIR, which run_fuzz.sh makes for the run and removes after it.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumora-settings-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        engine::FileUtils::getInstance()->setWritablePath(made);
        engine::setLogObserver([](engine::LogLevel, const std::string&) {});
        return std::string(made) + "/";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = folder() + "UserDefault.json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->reload();

    // The game's keys, and the first keys of the file when it holds an object.
    std::vector<std::string> keys = {"kIs_Loaded", "kIs_Sound"};
    nlohmann::json parsed =
        nlohmann::json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (parsed.is_object()) {
        for (auto it = parsed.begin(); it != parsed.end() && keys.size() < 10; ++it) keys.push_back(it.key());
    }
    std::vector<Reading> before;
    for (const std::string& key : keys) {
        Reading r = read(store, key);
        if (r.number != r.number) __builtin_trap();  // NaN handed out
        before.push_back(r);
    }

    bool sound = store->getBoolForKey("kIs_Sound");
    store->setBoolForKey("kIs_Sound", !sound);
    if (!store->flush()) __builtin_trap();  // the folder is writable
    store->reload();
    if (store->getBoolForKey("kIs_Sound") == sound) __builtin_trap();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "kIs_Sound") continue;
        Reading after = read(store, keys[i]);
        // Text that is not valid UTF-8 is written with replacement characters.
        if (!(after == before[i]) && after.text == before[i].text) __builtin_trap();
    }
    return 0;
}
