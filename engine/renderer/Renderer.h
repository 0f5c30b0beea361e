#pragma once

#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/FrameSurround.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLHandle.h"
#include "engine/renderer/PixelRect.h"
#include "engine/renderer/Quad.h"
#include "engine/renderer/ScreenBase.h"
#include "engine/renderer/ScreenDamage.h"

namespace engine {

class GLProgramState;
class Image;
class RenderTarget;
class Texture2D;

// The quad batcher and the stack of draw targets (the screen at the bottom, render
// targets above it). Quads that share texture, program state (and its values) and
// blending go out in one draw call; anything else draws the pending batch first.
// Quads of the default program whose vertices are all opaque white are drawn with a
// texture-only program: the same pixels, a sixth less work per pixel on a software
// rasterizer. All GL drawing of the engine happens here.
//
// A recorded frame is drawn hiding what solid draws cover: the solid middle of each draw
// that paints over whatever lies below it (SolidTexels.h) goes first, front to back, into
// a depth buffer only, each draw at a depth from its place in the frame; then every draw,
// back to front as always, is shaded only where no later draw's middle covers it. The
// pixels are those of drawing back to front, with the hidden ones never shaded.
class Renderer {
public:
    static Renderer* getInstance();

    // Queues one quad. `state` null means the default sprite program. The texture and
    // state must stay alive until the next flush (the nodes that queue them own them).
    void addQuad(const Quad& quad, Texture2D* texture, GLProgramState* state, const BlendFunc& blend);
    // Quads queued from now on carry `value` to programs that read a_quadData, until it
    // is set again; (0, 0) to begin with. Such quads batch like any others: a value that
    // differs from quad to quad costs no draw call, as a uniform would.
    void setQuadData(const Vec2& value) { _quadData = value; }
    const Vec2& getQuadData() const { return _quadData; }
    // Draws everything pending into the current target.
    void flush();
    // Draws what is pending and waits until the GL has finished every command.
    void finish();
    // Draws the pending batch when it uses `state`: called before a value of `state`
    // changes, so queued quads keep the values they were queued with.
    void flushIfUsing(const GLProgramState* state);

    const Mat4& getProjection() const;

    // The bottom of the target stack: the screen's framebuffer (0 for the default one),
    // its size in pixels and the projection from world points. Call after the GL context
    // is made and whenever the window or the design resolution changes; the next frame
    // is drawn whole. `texture`, when the framebuffer draws into one, lets the kept
    // base picture be copied into it rather than drawn.
    void setScreen(int pixelsWide, int pixelsHigh, const Mat4& projection, GLuint framebuffer = 0,
                   Texture2D* texture = nullptr);
    // Copies `frame` (a texture the screen's size) pixel for pixel to `at` in
    // `framebuffer` (wide x high pixels; 0 is the default one), with the window's
    // surround (FrameSurround, shadows of `pixelRatio` pixels a point) round it where it
    // leaves room: how a window drawn into a framebuffer of its own is shown.
    void showFrame(Texture2D* frame, const PixelRect& at, GLuint framebuffer, int wide, int high,
                   float pixelRatio = 1.f);
    GLuint screenFramebuffer() const { return _targets.front().framebuffer; }
    // Size in pixels of the screen.
    int screenPixelsWide() const { return _targets.front().pixelsWide; }
    int screenPixelsHigh() const { return _targets.front().pixelsHigh; }
    // Size in pixels of the current target.
    int targetPixelsWide() const;
    int targetPixelsHigh() const;

    // Clears the current target (inside the current scissor, if any) after flushing.
    // Colours are stored as given: pass premultiplied values for translucent colours.
    void clear(const Color4F& color);

    // Clips drawing to `worldRect` (in the current projection's space) intersected with
    // the enclosing clip. Flushes first. Clips belong to the target they were pushed
    // on: a render target begun inside a clip draws unclipped.
    void pushScissor(const Rect& worldRect);
    void popScissor();

    // Draw calls and quads since the last resetStats(); the Director resets at the start
    // of each frame, so after drawing these are the frame's figures.
    unsigned drawCallsLastFrame() const { return _drawCalls; }
    unsigned quadsLastFrame() const { return _quads; }
    void resetStats();

    // Reads back a rectangle of the screen (pixels, origin bottom-left)
    // as a new auto-released image, top row first, alpha forced to 255 since the screen
    // is opaque. Null (logged) for an empty or out-of-range rectangle.
    Image* readScreen(int x, int y, int width, int height);

    // A frame of the screen. From beginScreenFrame to endScreenFrame what is drawn on the
    // screen is recorded, not drawn; endScreenFrame compares it with the previous frame
    // and redraws only the parts of the screen that changed, or the whole screen when
    // `screenKeepsPixels` is false (a window's back buffer is undefined after a swap).
    // Drawing into render targets in between happens at once, as always.
    void beginScreenFrame();
    void endScreenFrame(bool screenKeepsPixels);
    // The same for a layer: a framebuffer of the screen's size and projection (drawing
    // into `texture`) that keeps its pixels, compared with its previous frame in
    // `damage`. Drawn while no screen frame is being recorded; the layer is then shown
    // by drawing its texture.
    void beginLayerFrame(GLuint framebuffer, Texture2D* texture, ScreenDamage& damage);
    // A layer frame that starts from the screen's last frame, as copyScreenToLayer gives
    // it, except that the screen's pixels are copied only when the frame does not redraw
    // the whole layer anyway.
    void beginLayerFrameFromScreen(GLuint framebuffer, Texture2D* texture, ScreenDamage& damage);
    // A layer frame drawn in part: what is recorded until endLayerFrame is drawn inside
    // `part`, and where it changed since `damage`'s last frame when it has one (nothing
    // else); `damage` then keeps it as its last frame, though the rest of the layer may
    // still show older pixels. A layer drawn part by part over a few frames, each part
    // this way, ends up as the last of those frames draws it whole.
    void beginLayerPart(GLuint framebuffer, Texture2D* texture, ScreenDamage& damage, const PixelRect& part);
    void endLayerFrame();
    // Gives a layer (`texture` the screen's size, compared in `damage`) the screen's last
    // frame, pixels and record, so the layer's next frame draws only what changed since.
    // Only for a screen that keeps its pixels. False, with `damage` invalidated, when the
    // pixels cannot be copied.
    bool copyScreenToLayer(Texture2D* texture, ScreenDamage& damage);
    // The last screen frame showed a layer pixel for pixel: the next one is compared with
    // the layer's last frame (`damage`) instead, as if it had been drawn on the screen.
    void adoptLayerFrame(const ScreenDamage& damage) { _damage = damage; }
    // The next frame redraws the whole screen.
    void invalidateScreen() { _damage.invalidate(); }
    // After the GL context was lost (Texture2D::anyLost()): makes every GL object of the
    // engine again in the new context: textures (Texture2D::reloadAllGL), render targets'
    // framebuffers, shader programs, and the renderer's own buffers, then draws the next
    // frame whole. The number of objects that could not be made again (each logged).
    int remakeGLObjects();
    // While a layer shows the scene (the screen showing only the layer's picture), the
    // kept base follows the layer's whole frames instead of the screen's, and a layer
    // frame drawn whole starts from it as a screen frame does. The layer's frames must
    // continue the screen's (copyScreenToLayer, beginLayerFrameFromScreen) or call
    // forgetBase() when they stop continuing each other.
    void setBaseFollowsLayer(bool followsLayer) { _baseFollowsLayer = followsLayer; }
    void forgetBase() { _base.forget(); }
    // Counts finished screen frames; textures date their changes with it.
    uint64_t screenFrameNumber() const { return _screenFrame; }
    // Pixels the last screen frame redrew (0 when nothing changed).
    long pixelsRedrawnLastFrame() const { return _pixelsRedrawn; }
    // Pixels the screen and layer frames since resetStats() filled, counting each layer
    // of overdraw: their cost on a software rasterizer, in units of one pixel's fill.
    double pixelsFilledLastFrame() const { return _pixelsFilled; }

    // Target stack, used by RenderTarget. `texture` (may be null) is the texture the
    // framebuffer draws into; its changes are recorded for the screen's redraw.
    void pushTarget(GLuint framebuffer, int pixelsWide, int pixelsHigh, const Mat4& projection,
                    Texture2D* texture = nullptr);
    void popTarget();
    bool isScreenTarget() const { return _targets.size() == 1; }

    // Recorded frames hide what solid draws cover (on by default); off draws every item
    // whole, back to front. The pixels are the same either way.
    void setHidesUnderSolids(bool hides) { _hidesUnderSolids = hides; }
    // Recorded draws the last frames shaded only where no solid middle hid them, since
    // resetStats().
    unsigned depthOrderedItemsLastFrame() const { return _depthOrderedItems; }

    static constexpr int kMaxQuadsPerBatch = 16384;  // 16-bit indices

private:
    struct Target {
        GLuint framebuffer;
        int pixelsWide, pixelsHigh;
        Mat4 projection;
        std::vector<PixelRect> scissors;
        Texture2D* texture;
    };
    // Pointers of a recorded item, held until it is drawn.
    struct ItemRefs {
        Texture2D* texture;
        GLProgramState* state;
    };

    Renderer();
    void createBuffers();
    GLProgramState* plainState();
    GLProgramState* depthOnlyState();
    void activateTop();
    void drawBatch();
    // Tells the current target's texture where the pending batch draws.
    void noteBatchChanges();
    PixelRect toPixels(const Rect& worldRect) const;
    bool recording() const { return _recording && _targets.size() == _recordDepth; }
    PixelRect topRect() const;
    void beginRecording(ScreenDamage& damage);
    // Compares, redraws and keeps the recorded frame of the top target.
    void endRecording(bool keepsPixels);
    PixelRect currentClip() const;
    void record(const Quad& quad, Texture2D* texture, GLProgramState* state, const BlendFunc& blend);
    void recordClear(const Color4F& color);
    // Which items of the recorded frame a draw takes (all when empty).
    using ItemFilter = std::function<bool(size_t)>;
    // Draws the recorded frame inside `rects`, from its item `first` on, leaving out the
    // items flagged in `shown` (put on the screen already by the kept base picture).
    void redraw(const std::vector<PixelRect>& rects, size_t first, const std::vector<bool>& shown);
    // Draws items [begin, end) of the recorded frame inside `area` of the top target
    // (only those `only` takes, when given).
    void drawItems(size_t begin, size_t end, const PixelRect& area, const ItemFilter& only = nullptr);
    // True when item `i` is drawn inside `area`: it reaches the area and `only` takes it.
    bool drawsItem(size_t i, const PixelRect& area, const ItemFilter& only) const {
        return _frame[i].bounds.overlaps(area) && (!only || only(i));
    }
    // Draws items [begin, end) back to front, each clipped to its clip inside `area`.
    void drawInOrder(size_t begin, size_t end, const PixelRect& area, const ItemFilter& only);
    // The solid middles of items [begin, end) inside `area` (empty quads where none), or
    // false when hiding under them would not pay.
    bool findMiddles(size_t begin, size_t end, const PixelRect& area, const ItemFilter& only,
                     std::vector<Quad>& middles);
    // Draws items [begin, end), none a clear and all with programs that carry depth,
    // hiding what their `middles` cover.
    void drawHidingUnderSolids(size_t begin, size_t end, const PixelRect& area, const ItemFilter& only,
                               const std::vector<Quad>& middles);
    // True when the top target can draw with depths: a projection that keeps z apart from
    // x and y, and a render target with a depth buffer, its `area` cleared to the far end.
    bool topTakesDepth(const PixelRect& area);
    // The z that lands on `windowDepth` (0 near to 1 far) under the top target's projection.
    float zForDepth(float windowDepth) const;
    // True when the item sets every pixel of the top target whatever was there.
    bool coversTarget(const ScreenItem& item) const;
    // For a screen frame drawn whole: shows the kept base picture, brought up to date
    // where its items changed and with the settled bottom of the frame when that grew,
    // and returns how many leading items it stands for (0 when none), flagging in
    // `aboveShown` the items after those it put on the screen too.
    size_t drawBase(std::vector<bool>& aboveShown);
    // For a screen frame drawn in parts: inside each of `rects` where the kept base picture
    // is up to date, copies its pixels (a copy of memory, not a fill) and draws only the
    // items it does not hold; elsewhere draws every item. False, drawing nothing, when no
    // picture is kept or the screen has no texture to copy into.
    bool redrawOverBase(const std::vector<PixelRect>& rects);
    // True when a kept picture of the first `items` items of the frame costs less to
    // draw than they do.
    bool worthKeeping(size_t items) const;
    // True when the screen's framebuffer has an alpha channel, so a texture with alpha may
    // copy its pixels.
    bool screenHasAlpha();
    // Copies the screen's pixels into `texture` (the screen's size); false when it cannot.
    bool copyScreenInto(Texture2D* texture);
    void setRedrawScissor(const PixelRect& rect);
    void noteTargetChange(const PixelRect& pixels);

    std::vector<Quad> _batch;
    std::vector<float> _batchDepth;  // a z a quad, while the batch draws with depths
    bool _batchHasDepth = false;
    std::vector<float> _positions;     // x, y, z of each vertex of a batch with depths
    std::vector<Vec2> _batchQuadData;  // four a quad, for programs that read it
    size_t _batchCount = 0;
    Texture2D* _batchTexture = nullptr;
    GLProgramState* _batchState = nullptr;
    uint64_t _batchVersion = 0;
    BlendFunc _batchBlend = {1, 0};

    GLProgramState* _plainState = nullptr;
    FrameSurround _surround;
    bool _plainStateTried = false;
    std::vector<Target> _targets;
    GLBuffer _vertexBuffer;
    GLBuffer _indexBuffer;
    GLBuffer _quadDataBuffer;
    bool _quadDataEnabled = false;
    GLBuffer _positionBuffer;
    bool _positionsWithDepth = false;  // a_position reads _positionBuffer, three floats
    bool _drawWithDepth = false;       // quads queued now carry _quadDepth
    float _quadDepth = 0.f;
    bool _hidesUnderSolids = true;
    GLProgramState* _depthOnlyState = nullptr;
    bool _depthOnlyStateTried = false;
    std::vector<Quad> _middles;
    unsigned _depthOrderedItems = 0;
    Vec2 _quadData;
    unsigned _drawCalls = 0;
    unsigned _quads = 0;

    bool _recording = false;
    size_t _recordDepth = 1;  // the target stack's size while its top is recorded
    ScreenDamage* _recordDamage = nullptr;
    bool _recordingPart = false;
    PixelRect _recordPart;
    Texture2D* _screenCopyPending = nullptr;  // the layer that still needs the screen's pixels
    bool _baseFollowsLayer = false;
    bool _frameOrderBroken = false;
    std::vector<ScreenItem> _frame;
    std::vector<ItemRefs> _frameRefs;
    ScreenDamage _damage;
    ScreenBase _base;
    RenderTarget* _baseTarget = nullptr;
    Texture2D* _screenTexture = nullptr;
    GLuint _screenAlphaKnown = 0;  // the screen's framebuffer + 1 once asked
    bool _screenHasAlpha = false;
    uint64_t _screenFrame = 1;
    long _pixelsRedrawn = 0;
    double _pixelsFilled = 0.0;
};

}  // namespace engine
