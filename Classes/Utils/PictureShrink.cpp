/*
 * Shrinks a picture by repeated halving: each pass draws the previous result at half scale into a
 * new canvas and doubles the scale still to be applied.
 */
#include "Utils/PictureShrink.h"

#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

ShrunkPicture shrinkPicture(engine::Sprite* picture, float scale) {
    ShrunkPicture result;
    result.remainingScale = scale;
    // Written as !(scale > 0) so that NaN is refused as well; zero would stay zero however often
    // it is doubled.
    if (!picture || !picture->getTexture() || !(scale > 0.f)) return result;
    engine::Sprite* from = picture;
    float width = picture->getContentSize().width;
    float height = picture->getContentSize().height;
    // At scale 0.2, 400 x 300 becomes 200 x 150 with 0.4 left, then 100 x 75 with 0.8 left, and
    // the loop stops. The size test keeps each canvas side at 1 or more.
    while (result.remainingScale <= 0.5f && width >= 2.f && height >= 2.f) {
        width /= 2.f;
        height /= 2.f;
        engine::RenderTexture* half =
            engine::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
        if (!half) break;
        engine::Sprite* step = engine::Sprite::createWithTexture(from->getTexture());
        if (!step) break;
        step->setTextureRect(from->getTextureRect());
        step->setFlippedY(from->isFlippedY());
        step->getTexture()->setAntiAliasTexParameters();
        step->setPosition(width / 2.f, height / 2.f);
        step->setScale(0.5f);
        half->begin();
        step->visit();
        half->end();
        // The drawing is carried out now because the next pass reads this canvas.
        engine::Renderer::getInstance()->flush();
        // Set only after a finished pass, so a break above returns the last complete pair.
        result.canvas = half;
        result.remainingScale *= 2.f;
        from = half->getSprite();
    }
    return result;
}
