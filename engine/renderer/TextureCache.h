#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Image;
class Texture2D;

// Textures shared by key: a picture's full path, or a key the caller chooses. The
// cache holds one reference to each texture it lists.
class TextureCache {
public:
    static TextureCache* getInstance();

    // Resolves `relativePath` through FileUtils, decodes and uploads it once, and returns
    // the cached texture on later calls. A PNG or JPEG whose header gives its size comes
    // back at once, still loading (see Texture2D): it is decoded on a worker thread. A
    // picture found under a search path starting with "hd/" gets content scale 2. Null
    // and one "TEXTURE: cannot load <path>" line when the picture is missing or its header
    // is broken; a picture whose body turns out broken is logged so and shown transparent.
    // Owned by the cache (retain to keep it).
    Texture2D* addImage(const std::string& relativePath);
    // As addImage, for a picture never drawn larger than `shownScale` of its pixel size:
    // below 1 it is kept shrunk to that scale (each texel the average of those it covers),
    // its size in points what it would be whole (the height to within one of its pixels), so
    // it is placed and cut as before with a fraction of the memory. Cached under the same key as by addImage:
    // whichever asks first decides the size the picture is kept at.
    Texture2D* addImageShrunk(const std::string& relativePath, float shownScale);
    // Starts decoding `relativePath` on the worker thread now, before any scene asks for it
    // (at launch, while the GL context is being made): addImage takes the decode over when
    // it asks before the next uploadDecoded. Needs no GL context.
    void prefetch(const std::string& relativePath);
    // Uploads the loading pictures whose decode has finished, without waiting; called once
    // a frame, so pictures reach the GPU a few at a time before they are first drawn.
    void uploadDecoded();
    // True while a texture's picture is still being decoded (uploadDecoded has not had it).
    bool isDecoding() const;
    // Uploads `image` under `key`, or returns the texture already cached under `key`.
    // Null (logged) for a null image or when the upload fails.
    Texture2D* addImage(Image* image, const std::string& key);

    // Null when nothing is cached under `key` (a relative path is resolved first).
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    // A 1 x 1 opaque white texture for untextured quads, so they batch with the rest.
    // Never null once a GL context exists; never removed.
    Texture2D* getWhiteTexture();

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    static float contentScaleForPath(const std::string& relativePath, const std::string& fullPath);
    // A side of `side` pixels shown at `shownScale`, at least one pixel; `side` from 1 up.
    static int shrunkSide(int side, float shownScale);

    std::unordered_map<std::string, Texture2D*> _textures;
    Texture2D* _white = nullptr;
};

}  // namespace engine
