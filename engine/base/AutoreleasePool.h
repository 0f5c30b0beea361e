#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds one pending release per autorelease() call; the Director drains it once
// per frame after drawing.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases every queued object. Objects autoreleased while draining are queued
    // for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace engine
