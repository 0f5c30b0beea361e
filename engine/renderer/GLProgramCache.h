#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class GLProgram;

// Programs shared by name. Holds one reference to each program it lists.
class GLProgramCache {
public:
    static GLProgramCache* getInstance();

    // Built-in program names.
    static const char* const kPositionTextureColor;  // "position_texture_color"
    static const char* const kPositionTexture;       // "position_texture"

    // Retains `program` under `key`, releasing a program stored there before. A null
    // program is ignored (logged).
    void addGLProgram(GLProgram* program, const std::string& key);
    // Releases the program under `key` when the cache's reference is its only one, so a
    // program shared while it is used does not stay for good. Nothing stored: nothing done.
    void removeGLProgramIfUnused(const std::string& key);
    // Null when nothing is stored under `key`. Owned by the cache.
    GLProgram* getGLProgram(const std::string& key) const;
    // Compiles the built-in programs that are not cached yet; false (logged) when one
    // fails. GLProgramState::getDefault() calls it when needed.
    bool loadDefaultGLPrograms();

private:
    GLProgramCache() = default;

    std::unordered_map<std::string, GLProgram*> _programs;
};

}  // namespace engine
