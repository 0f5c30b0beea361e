#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/math/Geometry.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// A list of sprite frames shown one after the other, each for the same time (the delay
// per unit), a number of times in a row (loops). Played on a sprite by Animate.
class Animation : public Ref {
public:
    // Retains the frames; null frames are skipped. Auto-released; never null.
    static Animation* create();
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    // Cuts `frames` cells out of the picture `sheetFile`, a regular grid of rows x
    // columns, row by row from the top-left (see gridCellRects). Null, with one log
    // line, when the sheet cannot be loaded or the grid is empty.
    static Animation* createWithGridSheet(const std::string& sheetFile, int rows, int columns, int frames,
                                          float delayPerUnit, unsigned loops = 1);

    // The texture rectangles, in points with the origin at the sheet's top-left corner,
    // of the first `frames` cells of a rows x columns grid over a sheet of `sheetSize`:
    // row 0 first, each row left to right. Cells are the sheet size divided by the grid,
    // fractional when the sheet is not a multiple of it. `frames` is limited to
    // rows x columns; an empty grid gives no rectangles.
    static std::vector<Rect> gridCellRects(const Size& sheetSize, int rows, int columns, int frames);

    // Null frames are ignored.
    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture through the texture cache; a missing picture is logged (once, by
    // the cache) and adds nothing.
    void addSpriteFrameWithFile(const std::string& file);
    // A rectangle (points, origin top-left) of `texture`; a null texture adds nothing.
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    const Vector<SpriteFrame*>& getFrames() const { return _frames; }

    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    // Whether the sprite goes back to the frame it showed before, when the animation ends.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    // Frames x delay x loops.
    float getDuration() const;

private:
    Animation() = default;

    Vector<SpriteFrame*> _frames;
    float _delayPerUnit = 0.f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine
