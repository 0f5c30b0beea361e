#pragma once

#include <functional>
#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class Image;
class RenderTarget;
class Sprite;

// A node that owns an off-screen canvas and shows it: drawing between begin() and
// end() lands in the canvas (its world space is its size in points, origin at the
// bottom-left), and the node draws the canvas through its sprite, whose picture is
// centred on the node's origin. The canvas survives the app going to the background:
// where the GL context may be lost meanwhile it is kept on "event_come_to_background" and
// put back on "event_come_to_foreground" (into GL objects the Director made again, when the
// context was lost)
// (this node is the observer target, for NotificationCenter::removeObserver).
class RenderTexture : public Node {
public:
    // A canvas of width x height points (pixels = points x the Director's content scale
    // factor), RGBA, cleared to transparent black. Null (logged) when a side is not
    // positive or GL cannot make it. Auto-released.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Sets every pixel to the colour (stored as given), begun or not.
    void clear(float r, float g, float b, float a);

    // The sprite that shows the canvas upright (the canvas texture is stored bottom row
    // first, so the sprite is flipped). Owned by this node.
    Sprite* getSprite() const { return _sprite; }
    RenderTarget* getRenderTarget() const { return _target; }

    // The canvas read back upright (top row first) with premultiplied alpha, as a new
    // auto-released image. Null (logged) on failure.
    Image* newImage();
    // Writes the canvas as a PNG (with alpha) or JPEG file `fileName` in the writable
    // directory (an absolute path is used as it is), through a temporary file renamed
    // into place. False (logged) on failure.
    bool saveToFile(const std::string& fileName, bool isPNG = true);
    // saveToFile with the encoding and writing done on PictureWriter's worker: the pixels
    // are read at the start of the next frame (at once when a reader of the file waits for
    // it), the file is written a few frames later, and `done` is then called on the main
    // thread with whether it was. This canvas is held until its pixels are read; drawing
    // into it meanwhile changes the picture.
    void saveToFileLater(const std::string& fileName, bool isPNG, std::function<void(bool written)> done);

    using Node::visit;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

private:
    RenderTexture() = default;
    bool initWithSize(int width, int height);

    RenderTarget* _target = nullptr;
    Sprite* _sprite = nullptr;
};

}  // namespace engine
