/*
 * Keeps an off-screen target and a sprite that shows its texture; the sprite is a separate member,
 * not a child. initWithSize builds both and registers two observers, and the drawing calls then
 * forward to the target, so they need an initWithSize that succeeded. Saving reads the pixels back
 * as an image and writes it, either before returning or through PictureWriter.
 */
#include "engine/nodes/RenderTexture.h"

#include <memory>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Trace.h"
#include "engine/nodes/SceneHost.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PictureWriter.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {
const char* const kBackground = "event_come_to_background";
const char* const kForeground = "event_come_to_foreground";
}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new RenderTexture();
    return finishCreate(texture, texture->initWithSize(width, height));
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        logError("RENDERTEXTURE: size %d x %d is not positive", width, height);
        return false;
    }
    const float scale = SceneServices::instance().getContentScaleFactor();
    // The casts drop fractions of a pixel: 101 points at scale 1.5 make 151.5, so the target is
    // 151 pixels wide.
    _target = RenderTarget::create(static_cast<int>(width * scale), static_cast<int>(height * scale), scale);
    if (!_target) return false;
    // This retain and the sprite's below are balanced by the releases in the destructor.
    _target->retain();
    _sprite = Sprite::createWithTexture(_target->getTexture());
    if (!_sprite) return false;
    _sprite->retain();
    _sprite->setFlippedY(true);
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(
        this,
        [this](Ref*) {
            // A context that stays keeps the pixels itself: a copy would only take memory.
            if (SceneServices::instance().contextMayBeLost()) _target->preserveContent();
        },
        kBackground);
    center->addObserver(
        this,
        [this](Ref*) {
            // After a lost context the Director has made the target's GL objects again.
            _target->restoreContent();
        },
        kForeground);
    return true;
}

RenderTexture::~RenderTexture() {
    // Both callbacks capture a bare `this` and use _target, so they are unregistered before the
    // target is released.
    NotificationCenter* center = NotificationCenter::getInstance();
    center->removeObserver(this, kBackground);
    center->removeObserver(this, kForeground);
    releaseAndNull(_sprite);
    releaseAndNull(_target);
}

void RenderTexture::begin() {
    _target->begin();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    _target->begin();
    _target->clear(Color4F(r, g, b, a));
}

void RenderTexture::end() {
    _target->end();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    _target->clear(Color4F(r, g, b, a));
}

Image* RenderTexture::newImage() {
    return _target->readPixels();
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isPNG) {
    if (fileName.empty()) {
        logError("RENDERTEXTURE: saveToFile needs a file name");
        return false;
    }
    // The name is appended without a separator, so the writable path has to end with one.
    const std::string path =
        fileName[0] == '/' ? fileName : FileUtils::getInstance()->getWritablePath() + fileName;
    // Both steps log their own failures.
    Image* image = newImage();
    // A failed read stops here, before the write; the trace records only files that were written.
    if (!image || !image->saveToFile(path, isPNG)) return false;
    Trace::instance().record("file", {{"op", "write"}, {"path", path}});
    return true;
}

void RenderTexture::saveToFileLater(const std::string& fileName, bool isPNG,
                                    std::function<void(bool written)> done) {
    if (fileName.empty()) {
        logError("RENDERTEXTURE: saveToFile needs a file name");
        // An empty name is reported before this call returns; `done` itself may be empty.
        if (done) done(false);
        return;
    }
    const std::string path =
        fileName[0] == '/' ? fileName : FileUtils::getInstance()->getWritablePath() + fileName;
    // Held until its pixels are read a frame later: the read waits for the GL to finish
    // drawing them, so the drawing and the read fall in different frames.
    retain();
    // Takes over the retain above: copies of the read callback share it, and the last one
    // destroyed releases the canvas.
    std::shared_ptr<RenderTexture> held(this, [](RenderTexture* canvas) { canvas->release(); });
    PictureWriter::instance().writeLater(
        [held] { return held->newImage(); }, path, isPNG,
        [path, done](bool written) {
            if (written) Trace::instance().record("file", {{"op", "write"}, {"path", path}});
            if (done) done(written);
        });
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    // Node::visit makes the same checks, but the sprite is drawn before it and would otherwise
    // show for a hidden node.
    if (!isVisible()) return;
    if (isCascadeOpacityEnabled() && getDisplayedOpacity() == 0) return;
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    // Drawn first, so that even children with a negative z-order appear over the canvas. The
    // sprite takes `world` as its parent space, while Node::visit gets parentToWorld because it
    // applies this node's transform itself.
    _sprite->visit(renderer, world, parentDirty);
    Node::visit(renderer, parentToWorld, parentDirty);
}

}  // namespace engine
