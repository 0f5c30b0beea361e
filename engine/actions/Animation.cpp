/*
 * Builds an ordered list of sprite frames that share one delay, from ready frames, a grid sheet or
 * single image files. Textures come from TextureCache, and each way of adding ends in
 * addSpriteFrame(). The total duration is worked out on request, so it follows later additions.
 */
#include "engine/actions/Animation.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

Animation* Animation::create() {
    return finishCreate(new Animation());
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

Animation* Animation::createWithGridSheet(const std::string& sheetFile, int rows, int columns, int frames,
                                          float delayPerUnit, unsigned loops) {
    // A missing sheet is logged by the texture cache.
    Texture2D* sheet = TextureCache::getInstance()->addImage(sheetFile);
    if (!sheet) return nullptr;
    const std::vector<Rect> cells = gridCellRects(sheet->getContentSize(), rows, columns, frames);
    // The cells are empty only when the rows, columns or frames are not positive.
    if (cells.empty()) {
        logError("ANIMATION: empty grid %d x %d (%d frames) for '%s'", rows, columns, frames,
                 sheetFile.c_str());
        return nullptr;
    }
    Animation* animation = create();
    // The frames share the one sheet texture and differ only in their rectangle.
    for (const Rect& cell : cells) animation->addSpriteFrameWithTexture(sheet, cell);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

// Cells run along each row from x = 0, starting with the row at y = 0. A 400 x 200 sheet with 2
// rows and 4 columns has 100 x 100 cells, and frame 5 is row 1, column 1, at (100, 100). A sheet
// that does not divide evenly gives fractional cells.
std::vector<Rect> Animation::gridCellRects(const Size& sheetSize, int rows, int columns, int frames) {
    std::vector<Rect> cells;
    if (rows <= 0 || columns <= 0 || frames <= 0) return cells;
    // Keeps the cells inside the sheet: asking for 10 frames of a 2 x 4 grid gives 8.
    frames = std::min(frames, rows * columns);
    const float cellW = sheetSize.width / static_cast<float>(columns);
    const float cellH = sheetSize.height / static_cast<float>(rows);
    for (int i = 0; i < frames; ++i) {
        const int row = i / columns, column = i % columns;
        cells.emplace_back(static_cast<float>(column) * cellW, static_cast<float>(row) * cellH, cellW, cellH);
    }
    return cells;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    _frames.pushBack(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // A file that gives no texture adds no frame, so the list may stay empty, and
    // Animate::create() refuses such an animation.
    if (!texture) return;
    const Size size = texture->getContentSize();
    addSpriteFrameWithTexture(texture, Rect(0.f, 0.f, size.width, size.height));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// 8 frames of 0.1 s with 2 loops last 1.6 s; 0 loops give a duration of 0.
float Animation::getDuration() const {
    return static_cast<float>(_frames.size()) * _delayPerUnit * static_cast<float>(_loops);
}

}  // namespace engine
