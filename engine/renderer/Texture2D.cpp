/*
 * Keeps pictures and render targets as GL textures, and rebuilds them after the context is lost. A
 * picture is uploaded at once or once its decoding job is done, and an empty texture only gets
 * storage; these routes meet in allocate(), which makes the GL object, counts its bytes and marks
 * it all changed. Each object enters a shared set when constructed and leaves it when destroyed,
 * which is how a reload finds it. Later writes record the changed texels by screen frame, so a
 * redraw can be limited to them.
 */
#include "engine/renderer/Texture2D.h"

#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PictureLoader.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/SolidTexels.h"

namespace engine {

namespace {
// Parameter changes and uploads use the last unit, which the renderer's batches use
// only when a program samples that many textures.
constexpr int kWorkUnit = GLStateCache::kMaxTextureUnits - 1;
size_t gPictureBytes = 0;
size_t gTargetBytes = 0;

// The set is built at its first use, so a texture made during static initialisation finds it
// ready. It holds plain pointers and owns nothing.
std::unordered_set<Texture2D*>& liveTextures() {
    static std::unordered_set<Texture2D*> textures;
    return textures;
}
}  // namespace

Texture2D::Texture2D() {
    liveTextures().insert(this);
}

// A texture without a GL name, such as one still loading, has nothing to lose and is skipped.
bool Texture2D::anyLost() {
    for (const Texture2D* texture : liveTextures()) {
        if (texture->_texture && glIsTexture(texture->_texture.get()) == GL_FALSE) return true;
    }
    return false;
}

// Textures with a pending job are passed over: they get their GL object when the job's picture is
// uploaded. One failure does not stop the rest. Nothing called in the loop may create or destroy a
// Texture2D, as that would change the set being walked.
int Texture2D::reloadAllGL() {
    int failed = 0;
    for (Texture2D* texture : liveTextures()) {
        if (!texture->_job && !texture->reloadGL()) ++failed;
    }
    return failed;
}

size_t Texture2D::pictureBytes() {
    return gPictureBytes;
}

size_t Texture2D::targetBytes() {
    return gTargetBytes;
}

// Swaps this texture's earlier share of the total for the new one, so counting twice does no harm:
// a 100 x 50 texture allocated again takes off 20000 bytes and adds 20000. Zero takes it out of
// the total.
void Texture2D::countBytes(size_t bytes) {
    size_t& total = _forTarget ? gTargetBytes : gPictureBytes;
    total = total - _countedBytes + bytes;
    _countedBytes = bytes;
}

Texture2D* Texture2D::createWithImage(Image* image, float contentScale) {
    if (!image || !image->getData()) {
        logError("TEXTURE: no picture to upload");
        return nullptr;
    }
    auto* texture = new Texture2D();
    // getContentSize() divides by the scale, so zero, negative and NaN values become 1.
    texture->_contentScale = contentScale > 0.f ? contentScale : 1.f;
    if (!texture->upload(image)) {
        texture->release();
        return nullptr;
    }
    // A picture from a file can be decoded again after a context loss; anything else
    // has to be kept.
    if (image->resolvedPath().empty()) {
        texture->_keptImage = image;
        // The destructor gives this reference back.
        image->retain();
    } else {
        texture->_sourcePath = image->resolvedPath();
    }
    return finishCreate(texture);
}

Texture2D* Texture2D::createEmpty(int pixelsWide, int pixelsHigh, float contentScale) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        logError("TEXTURE: empty texture needs a positive size (%d x %d)", pixelsWide, pixelsHigh);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->_pixelsWide = pixelsWide;
    texture->_pixelsHigh = pixelsHigh;
    texture->_contentScale = contentScale > 0.f ? contentScale : 1.f;
    texture->_linear = false;
    // Must be set before allocate(): countBytes() picks the total by this flag, and a later change
    // would subtract the bytes from the wrong one.
    texture->_forTarget = true;
    // With no pixels given, GL reserves the storage but leaves its contents undefined until
    // something is drawn or copied there.
    if (!texture->allocate(nullptr)) {
        texture->release();
        return nullptr;
    }
    return finishCreate(texture);
}

Texture2D* Texture2D::createLoading(std::shared_ptr<PictureJob> job, int pixelsWide, int pixelsHigh,
                                    float contentScale) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (!job || pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > maxSize || pixelsHigh > maxSize) {
        logError("TEXTURE: %d x %d is not a size GL allows (%d)", pixelsWide, pixelsHigh, maxSize);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->_pixelsWide = pixelsWide;
    texture->_pixelsHigh = pixelsHigh;
    texture->_contentScale = contentScale > 0.f ? contentScale : 1.f;
    // The path is read first because the move on the next line leaves `job` null.
    texture->_sourcePath = job->path();
    texture->_job = std::move(job);
    return finishCreate(texture);
}

// Checks that the job is done, so polling with this does not wait for a picture still being
// decoded.
void Texture2D::uploadIfDecoded() {
    if (_job && _job->isDone()) uploadLoaded();
}

void Texture2D::uploadLoaded() {
    // The local pointer keeps the job alive to the end, while the texture itself no longer counts
    // as loading.
    const std::shared_ptr<PictureJob> job = std::move(_job);
    _job.reset();
    Image* image = job->wait();
    // allocate() reads width x height x 4 bytes by the size promised at creation, so a smaller
    // picture would be read past its end.
    if (image && image->getWidth() == _pixelsWide && image->getHeight() == _pixelsHigh) {
        // The job brings these results with it, so nothing is measured here. Its pixels go up as
        // they are and must already be premultiplied, unlike those given to upload().
        _opaque = job->opaque;
        _hasOutline = job->hasOutline;
        _outline = job->outline;
        _hasPieces = job->hasPieces;
        _pieces = std::move(job->pieces);
        _solid = job->solid;
        const bool uploaded = allocate(image->getData());
        job->releaseImage();
        if (uploaded) return;
    }
    job->releaseImage();
    logError("TEXTURE: cannot load %s", _sourcePath.c_str());
    // Shown as nothing rather than as whatever an unfilled texture holds.
    _opaque = _hasOutline = _hasPieces = false;
    _solid = PixelRect();
    const std::vector<unsigned char> transparent(static_cast<size_t>(_pixelsWide) * _pixelsHigh * 4, 0);
    allocate(transparent.data());
}

Texture2D::~Texture2D() {
    liveTextures().erase(this);
    countBytes(0);
    // Nobody will upload this picture any more, so the job need not keep it.
    if (_job) _job->releaseImage();
    releaseAndNull(_keptImage);
}

Size Texture2D::getContentSize() const {
    return {_pixelsWide / _contentScale, _pixelsHigh / _contentScale};
}

// Sets the size first, since allocate() and the change notes work from it. Outline, pieces and
// solid rectangle are measured on the picture's own data, before any premultiplied copy is made.
bool Texture2D::upload(Image* image) {
    _pixelsWide = image->getWidth();
    _pixelsHigh = image->getHeight();
    _opaque = image->isOpaque();
    _hasOutline = !_opaque && computeVisibleOutline(image->getData(), _pixelsWide, _pixelsHigh, _outline);
    _hasPieces = !_opaque && computePicturePieces(image->getData(), _pixelsWide, _pixelsHigh, _pieces);
    _solid = _opaque ? PixelRect{0, 0, _pixelsWide, _pixelsHigh}
                     : largestSolidRect(image->getData(), _pixelsWide, _pixelsHigh);
    // At alpha 255 premultiplying changes no colour, so an opaque picture needs no copy.
    if (image->hasPremultipliedAlpha() || _opaque) return allocate(image->getData());
    std::vector<unsigned char> premultiplied(image->getData(), image->getData() + image->getDataLen());
    for (size_t i = 0; i + 3 < premultiplied.size(); i += 4) {
        unsigned a = premultiplied[i + 3];
        for (int c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value instead of down: colour 201 at alpha 128
            // gives 25855 / 255 = 101, where plain division would give 100.
            premultiplied[i + c] = static_cast<unsigned char>((premultiplied[i + c] * a + 127) / 255);
        }
    }
    return allocate(premultiplied.data());
}

// A size too large or a missing name returns before the present texture is touched; a failed
// upload leaves the object with no texture and no bytes counted.
bool Texture2D::allocate(const unsigned char* premultipliedRgba) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (_pixelsWide > maxSize || _pixelsHigh > maxSize) {
        logError("TEXTURE: %d x %d is larger than GL allows (%d)", _pixelsWide, _pixelsHigh, maxSize);
        return false;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) {
        logError("TEXTURE: glGenTextures failed");
        return false;
    }
    _texture.reset(name);
    GLStateCache::instance().selectTexture(kWorkUnit, name);
    // Rows are packed without padding. An alignment of 8 left by other code would make GL expect
    // 16 bytes for a row of 3 pixels instead of 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _pixelsWide, _pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 premultipliedRgba);
    // Clamping is the only wrap mode GLES 2 allows for any size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL's default minifying filter needs mipmaps, and without them the texture would be
    // incomplete, so a filter has to be set for each new name.
    applyFilter();
    if (!checkGLError("Texture2D upload")) {
        _texture.reset();
        countBytes(0);
        return false;
    }
    countBytes(static_cast<size_t>(_pixelsWide) * _pixelsHigh * 4);
    noteAllChanged();
    return true;
}

// Starts at 1, leaving 0 for "no texture", and does not reuse a number as GL may reuse a name.
uint64_t Texture2D::nextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

void Texture2D::noteChanged(const PixelRect& texels) {
    const PixelRect r = texels.intersect({0, 0, _pixelsWide, _pixelsHigh});
    if (r.empty()) return;
    const uint64_t frame = Renderer::getInstance()->screenFrameNumber();
    if (_changedFrame != frame) {
        _changedFrame = frame;
        // The first change in a new frame discards the older rectangles, so only the latest
        // changed frame can be asked about.
        _changed = DamageRegion({0, 0, _pixelsWide, _pixelsHigh});
    }
    _changed.add(r);
}

std::vector<PixelRect> Texture2D::changedDuring(uint64_t frame) const {
    // The upload of a loading picture is a change of this frame.
    finishLoading();
    // After changes in frames 7 and 8, asking for 7 gives nothing.
    if (frame != _changedFrame) return {};
    return _changed.rects();
}

bool Texture2D::replacePixels(const unsigned char* premultipliedRgba) {
    finishLoading();
    if (!premultipliedRgba || !_texture) return false;
    // Pixels put back by hand (a canvas after a lost context) keep changing afterwards.
    _hasOutline = _hasPieces = false;
    _solid = PixelRect();
    GLStateCache::instance().selectTexture(kWorkUnit, _texture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _pixelsWide, _pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE,
                    premultipliedRgba);
    noteAllChanged();
    return checkGLError("Texture2D replacePixels");
}

bool Texture2D::copyFromFramebuffer(GLuint framebuffer) {
    return copyFromFramebuffer(framebuffer, {0, 0, _pixelsWide, _pixelsHigh});
}

// Copies between equal coordinates in framebuffer and texture, so both must share an origin. A
// part wholly outside the texture counts as success. Loading is finished first, or the later
// upload would overwrite the copy.
bool Texture2D::copyFromFramebuffer(GLuint framebuffer, const PixelRect& part) {
    finishLoading();
    if (!_texture) return false;
    const PixelRect r = part.intersect({0, 0, _pixelsWide, _pixelsHigh});
    if (r.empty()) return true;
    _solid = PixelRect();
    GLStateCache::instance().bindFramebuffer(framebuffer);
    GLStateCache::instance().selectTexture(kWorkUnit, _texture.get());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.x, r.y, r.w, r.h);
    noteChanged(r);
    return checkGLError("Texture2D copyFromFramebuffer");
}

void Texture2D::applyFilter() {
    GLint filter = _linear ? GL_LINEAR : GL_NEAREST;
    GLStateCache::instance().selectTexture(kWorkUnit, _texture.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The texels are the same, but another filter can draw them differently.
    noteAllChanged();
}

// Leaves `_linear` true so that restoreFilter() knows what to put back, and notes no change: where
// samples fall on texel centres, both filters read the same colour.
void Texture2D::useNearestForExactDraws() {
    finishLoading();
    if (!_texture || !_linear) return;
    GLStateCache::instance().selectTexture(kWorkUnit, _texture.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Texture2D::restoreFilter() {
    if (!_texture || !_linear) return;
    GLStateCache::instance().selectTexture(kWorkUnit, _texture.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// Before the upload only the choice is stored; allocate() applies it to the new texture.
void Texture2D::setAntiAliasTexParameters() {
    _linear = true;
    if (_texture) applyFilter();
}

void Texture2D::setAliasTexParameters() {
    _linear = false;
    if (_texture) applyFilter();
}

bool Texture2D::reloadGL() {
    // The old name died with the context; deleting it could hit a new object.
    _texture.abandon();
    countBytes(0);
    if (_job) {
        uploadLoaded();
        return _texture.get() != 0;
    }
    if (_keptImage) return upload(_keptImage);
    if (!_sourcePath.empty()) {
        Image* image = Image::create();
        bool loaded = image->initWithFile(_sourcePath);
        // A picture kept smaller than its file (TextureCache::addImageShrunk) is shrunk again.
        if (loaded && image->getWidth() > _pixelsWide && image->getHeight() > _pixelsHigh) {
            image->premultiplyAlpha();
            loaded = image->shrinkTo(_pixelsWide, _pixelsHigh);
        }
        // Only a picture larger in both directions was shrunk above: with 512 x 256 kept, a file
        // now 512 x 300 is refused here.
        if (!loaded || image->getWidth() != _pixelsWide || image->getHeight() != _pixelsHigh) {
            logError("TEXTURE: cannot reload %s", _sourcePath.c_str());
            return false;
        }
        return upload(image);
    }
    // A texture from createEmpty() gets its storage back but not its contents, which its user has
    // to draw or put back with replacePixels().
    return allocate(nullptr);
}

}  // namespace engine
