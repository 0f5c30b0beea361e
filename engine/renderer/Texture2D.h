#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLHandle.h"
#include "engine/renderer/PicturePieces.h"
#include "engine/renderer/PixelRect.h"
#include "engine/renderer/ScreenDamage.h"
#include "engine/renderer/VisibleOutline.h"

namespace engine {

class Image;
class PictureJob;

// A GL texture, RGBA, always holding premultiplied alpha. Its size in points is its
// size in pixels divided by its content scale. Texture coordinate (0, 0) is the top-left
// corner of an uploaded picture; in a render target's texture it is the bottom-left.
// A texture may still be loading: its size is known, and its picture is uploaded once
// decoded, or at the first use of its pixels (drawing it, asking whether it is opaque),
// which then waits for the decode.
class Texture2D : public Ref {
public:
    // Uploads `image` (premultiplying a copy when it is not premultiplied). Filtering
    // is linear, wrapping clamps to the edge. Auto-released; null (logged) for a null
    // or empty image or when GL refuses the texture.
    static Texture2D* createWithImage(Image* image, float contentScale = 1.f);
    // An uninitialised RGBA texture for render targets; nearest filtering, so a canvas
    // shown at its own size copies pixels exactly. Null (logged) on failure.
    static Texture2D* createEmpty(int pixelsWide, int pixelsHigh, float contentScale = 1.f);
    // A texture for the picture `job` decodes, `pixelsWide` x `pixelsHigh` as its file
    // says. When the decode fails or gives another size it is logged ("TEXTURE: cannot
    // load <path>") and the texture is transparent. Null (logged) for a size GL does not
    // allow. Auto-released.
    static Texture2D* createLoading(std::shared_ptr<PictureJob> job, int pixelsWide, int pixelsHigh,
                                    float contentScale = 1.f);

    // True while the picture is still to be uploaded.
    bool isLoading() const { return _job != nullptr; }
    // Uploads the picture if its decode has finished, without waiting.
    void uploadIfDecoded();

    GLuint getName() const {
        finishLoading();
        return _texture.get();
    }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSize() const;
    float getContentScale() const { return _contentScale; }
    bool hasPremultipliedAlpha() const { return true; }
    // True when the uploaded picture had no pixel with alpha below 255.
    bool isOpaque() const {
        finishLoading();
        return _opaque;
    }
    // The outline of the picture's visible pixels when trimming to it saves fill; null
    // for opaque pictures, render targets and pictures that fill their rectangle.
    const VisibleOutline* getVisibleOutline() const {
        finishLoading();
        return _hasOutline ? &_outline : nullptr;
    }
    // The pieces a large picture with transparent parts is drawn as when upright; null for
    // opaque, small or blank pictures and render targets.
    const PicturePieces* getPicturePieces() const {
        finishLoading();
        return _hasPieces ? &_pieces : nullptr;
    }

    // The largest rectangle of texels (from the top-left corner, y downwards) whose alpha
    // is 255, as the picture was uploaded; empty for render targets, pictures without a
    // solid texel and textures whose pixels were replaced or copied in since.
    const PixelRect& getSolidTexels() const {
        finishLoading();
        return _solid;
    }

    // Replaces every pixel with premultiplied RGBA rows, row 0 at texture coordinate
    // t = 0. False for null data or a texture without a GL object.
    bool replacePixels(const unsigned char* premultipliedRgba);
    // Replaces every pixel with those of `framebuffer` (at least the texture's size),
    // its bottom row at t = 0. False (logged) when GL refuses, such as for a framebuffer
    // without the alpha the texture holds.
    bool copyFromFramebuffer(GLuint framebuffer);
    // The same for the pixels of `part` only, each to the texel at its place.
    bool copyFromFramebuffer(GLuint framebuffer, const PixelRect& part);

    // Bytes of texels the GL objects of all live textures hold now (memory figures):
    // those of pictures, and those made empty for render targets.
    static size_t pictureBytes();
    static size_t targetBytes();

    // Unique to this texture for the life of the process.
    uint64_t getSerial() const { return _serial; }
    // Texels (row 0 at t = 0) whose content changed while the screen frame `frame` was
    // being prepared (Renderer::screenFrameNumber()); empty when none did.
    std::vector<PixelRect> changedDuring(uint64_t frame) const;
    // Records that `texels` changed, clipped to the texture; the screen redraws where it
    // shows them.
    void noteChanged(const PixelRect& texels);
    void noteAllChanged() { noteChanged({0, 0, _pixelsWide, _pixelsHigh}); }

    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAliased() const { return _linear; }
    // Nearest filtering for draws that sample only texel centres, where both filters give
    // the same colour, and it costs less: not a change of what the texture shows.
    // restoreFilter() puts the texture's own filter back. Flush pending draws first.
    void useNearestForExactDraws();
    void restoreFilter();

    // Re-creates the GL object after the context was lost: pictures loaded from a file
    // are decoded again, other pictures are uploaded from the kept copy, render-target
    // textures come back blank (their owner restores the content). False and logged
    // when the picture cannot be read again.
    bool reloadGL();

    // True when the GL object of a live texture no longer names a texture: the context
    // it was made in is gone.
    static bool anyLost();
    // reloadGL() for every live texture (the cache's, labels', render targets'), except
    // those still loading, which upload into the new context when decoded. The textures
    // that could not be made again.
    static int reloadAllGL();

private:
    Texture2D();
    ~Texture2D() override;
    bool upload(Image* image);
    // Waits for a loading picture and uploads it; nothing for a loaded texture. It changes
    // only how the texture is held, not what it shows, so it may run from const accessors.
    void finishLoading() const {
        if (_job) const_cast<Texture2D*>(this)->uploadLoaded();
    }
    void uploadLoaded();
    bool allocate(const unsigned char* premultipliedRgba);
    void applyFilter();
    // Records that the GL object now holds `bytes` of texels.
    void countBytes(size_t bytes);

    static uint64_t nextSerial();

    GLTexture _texture;
    uint64_t _serial = nextSerial();
    uint64_t _changedFrame = 0;
    DamageRegion _changed;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    float _contentScale = 1.f;
    bool _opaque = false;
    bool _hasOutline = false;
    VisibleOutline _outline;
    bool _hasPieces = false;
    PicturePieces _pieces;
    PixelRect _solid;
    bool _linear = true;
    bool _forTarget = false;
    size_t _countedBytes = 0;
    std::string _sourcePath;
    Image* _keptImage = nullptr;
    std::shared_ptr<PictureJob> _job;
};

}  // namespace engine
