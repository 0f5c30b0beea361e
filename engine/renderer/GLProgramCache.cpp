/*
 * Maps names to programs and owns one reference to each. Null programs are turned away on entry,
 * so every stored pointer can be used without a test. The built-in programs enter through the same
 * addGLProgram() as the others.
 */
#include "engine/renderer/GLProgramCache.h"

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"

namespace engine {

const char* const GLProgramCache::kPositionTextureColor = "position_texture_color";
const char* const GLProgramCache::kPositionTexture = "position_texture";

GLProgramCache* GLProgramCache::getInstance() {
    static GLProgramCache cache;
    return &cache;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) {
        logError("SHADER: no program to cache under \"%s\"", key.c_str());
        return;
    }
    // A new key starts with a null slot, so adding and replacing take the same path.
    GLProgram*& slot = _programs[key];
    assignRetained(slot, program);
}

void GLProgramCache::removeGLProgramIfUnused(const std::string& key) {
    auto it = _programs.find(key);
    // A count of 1 is the cache's own reference; at 2 or more someone else still holds the program
    // and the entry stays.
    if (it == _programs.end() || it->second->getReferenceCount() != 1) return;
    it->second->release();
    _programs.erase(it);
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    auto it = _programs.find(key);
    return it == _programs.end() ? nullptr : it->second;
}

bool GLProgramCache::loadDefaultGLPrograms() {
    const struct {
        const char* key;
        const char* fragment;
    } builtIns[] = {
        {kPositionTextureColor, GLProgram::kPositionTextureColorFrag},
        {kPositionTexture, GLProgram::kPositionTextureFrag},
    };
    bool ok = true;
    for (const auto& builtIn : builtIns) {
        // Programs already present are skipped, so a repeated call compiles only those that failed
        // or were removed.
        if (getGLProgram(builtIn.key)) continue;
        GLProgram* program = GLProgram::createWithFragment(builtIn.fragment);
        if (!program) {
            logError("SHADER: built-in program \"%s\" failed", builtIn.key);
            ok = false;
            // The remaining programs are still tried after one fails.
            continue;
        }
        addGLProgram(program, builtIn.key);
    }
    return ok;
}

}  // namespace engine
