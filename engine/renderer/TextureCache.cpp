/*
 * Keeps one texture per picture while it stays cached, in a map keyed by resolved full path or by
 * a key the caller picks. A file whose header gives a size becomes a loading texture at once, and
 * its worker decode is uploaded later through uploadDecoded; another file is decoded on the
 * calling thread. Entering the map retains a texture and leaving it releases it, so the two must
 * stay paired. The map has no lock, so its users must not run on several threads at once.
 */
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PictureHeader.h"
#include "engine/renderer/PictureLoader.h"
#include "engine/renderer/PictureWriter.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

float TextureCache::contentScaleForPath(const std::string& relativePath, const std::string& fullPath) {
    // High-resolution pictures are drawn at half scale so they cover as many points as
    // their standard twins.
    for (const std::string& searchPath : FileUtils::getInstance()->getSearchPaths()) {
        if (searchPath.compare(0, 3, "hd/") != 0) continue;
        std::string tail = searchPath + relativePath;
        // Guards the unsigned subtraction below, which would wrap for a path shorter than the
        // tail.
        if (fullPath.size() < tail.size()) continue;
        size_t start = fullPath.size() - tail.size();
        // The tail must start at a folder boundary. With search path "hd/" and picture "ui/a.png",
        // "/game/hd/ui/a.png" matches, while "/game/uhd/ui/a.png" ends the same way but has a 'u'
        // before the tail and is passed over.
        if (fullPath.compare(start, tail.size(), tail) == 0 && (start == 0 || fullPath[start - 1] == '/')) {
            return 2.f;
        }
    }
    return 1.f;
}

Texture2D* TextureCache::addImage(const std::string& relativePath) {
    return addImageShrunk(relativePath, 1.f);
}

Texture2D* TextureCache::addImageShrunk(const std::string& relativePath, float shownScale) {
    // Comes before the lookup and the header read, so that a pending write of this picture is over
    // when they look at the file.
    PictureWriter::instance().waitFor(relativePath);
    std::string full = FileUtils::getInstance()->fullPathForFilename(relativePath);
    if (full.empty()) {
        logError("TEXTURE: cannot load %s", relativePath.c_str());
        return nullptr;
    }
    auto it = _textures.find(full);
    if (it != _textures.end()) return it->second;
    const float scale = contentScaleForPath(relativePath, full);
    Texture2D* texture = nullptr;
    int w = 0, h = 0;
    if (readPictureSize(full, w, h)) {
        const int shrunkW = shrunkSide(w, shownScale), shrunkH = shrunkSide(h, shownScale);
        // Both sides must get smaller, otherwise the picture is loaded whole: 400 x 1 at 0.5 would
        // stay 1 high. Dividing the content scale by the real shrink, not by shownScale, absorbs
        // the rounding: 101 wide at 0.5 becomes 51 texels at scale 51 / 101, still 101 points.
        if (shrunkW < w && shrunkH < h) {
            // The width keeps its size in points exactly, the height to within one of its pixels.
            texture = Texture2D::createLoading(PictureLoader::instance().loadShrunk(full, shrunkW, shrunkH),
                                               shrunkW, shrunkH, scale * shrunkW / w);
        } else {
            texture = Texture2D::createLoading(PictureLoader::instance().load(full), w, h, scale);
        }
    } else {
        Image* image = Image::create();
        if (image->initWithFile(full)) {
            // Premultiplied in place, the picture goes to the GPU without another copy.
            image->premultiplyAlpha();
            // The width is taken before shrinkTo, since the content scale needs the unshrunk one.
            const int wide = image->getWidth();
            const int shrunkW = shrunkSide(wide, shownScale),
                      shrunkH = shrunkSide(image->getHeight(), shownScale);
            // shrinkTo stands last so that it runs only when both sides get smaller. When it
            // returns false, the picture is uploaded with its ordinary content scale instead of
            // failing.
            if (shrunkW < wide && shrunkH < image->getHeight() && image->shrinkTo(shrunkW, shrunkH))
                texture = Texture2D::createWithImage(image, scale * shrunkW / wide);
            else
                texture = Texture2D::createWithImage(image, scale);
        }
    }
    if (!texture) {
        logError("TEXTURE: cannot load %s", relativePath.c_str());
        return nullptr;
    }
    // The texture arrives auto-released; this reference keeps the map's pointer valid after that
    // one is gone.
    texture->retain();
    _textures[full] = texture;
    return texture;
}

int TextureCache::shrunkSide(int side, float shownScale) {
    // Written as a negated comparison so that NaN, like 1 and above, leaves the side whole. Below
    // 1 the side is rounded to nearest and held at one pixel: 3 at 0.1 rounds to 0 and becomes 1.
    if (!(shownScale < 1.f)) return side;
    return std::max(1, static_cast<int>(std::lround(side * static_cast<double>(shownScale))));
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    auto it = _textures.find(key);
    // An existing entry wins: the new image is then ignored, even a null one, so changing a
    // picture under its key means removing the key first.
    if (it != _textures.end()) return it->second;
    Texture2D* texture = image ? Texture2D::createWithImage(image) : nullptr;
    if (!texture) {
        logError("TEXTURE: cannot upload the picture for \"%s\"", key.c_str());
        return nullptr;
    }
    texture->retain();
    _textures[key] = texture;
    return texture;
}

std::string TextureCache::keyFor(const std::string& key) const {
    // The key is tried as given before it is resolved as a file name, so a caller's own key hides
    // a file of the same name.
    if (_textures.count(key)) return key;
    return FileUtils::getInstance()->fullPathForFilename(key);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(keyFor(key));
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::prefetch(const std::string& relativePath) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(relativePath);
    if (!full.empty() && !_textures.count(full)) PictureLoader::instance().prefetch(full);
}

void TextureCache::uploadDecoded() {
    for (auto& entry : _textures)
        if (entry.second->isLoading()) entry.second->uploadIfDecoded();
    // Comes after the uploads, so that textures take their finished pictures before the loader
    // lets go of its own hold on them.
    PictureLoader::instance().dropFinished();
}

bool TextureCache::isDecoding() const {
    for (const auto& entry : _textures)
        if (entry.second->isLoading()) return true;
    return false;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // The map is searched by pointer, as the key is not known here, and to the end, so that no
    // entry for this texture remains.
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(keyFor(key));
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference, so releasing it takes the texture from no
        // other holder.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Textures retained elsewhere live on, but a later addImage for the same path makes a separate
    // one. The white texture is not in the map and stays.
    for (auto& entry : _textures) entry.second->release();
    _textures.clear();
}

Texture2D* TextureCache::getWhiteTexture() {
    // Made at the first call. A failed upload leaves the field null, so the next call tries again.
    if (_white) return _white;
    const unsigned char white[4] = {255, 255, 255, 255};
    Image* image = Image::create();
    image->initWithRawData(white, 1, 1, true);
    _white = Texture2D::createWithImage(image);
    if (_white) _white->retain();
    return _white;
}

}  // namespace engine
