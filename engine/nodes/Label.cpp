/*
 * Turns text into a texture and draws it as one quad. Setters store a changed value and call
 * refresh(), which converts points to pixels at the current render scale, rasterises, uploads just
 * the inked part and sets the content size in points. draw() reuses that texture until the render
 * scale changes. A missing font or text without ink leaves no texture, and draw() then does
 * nothing.
 */
#include "engine/nodes/Label.h"

#include <cmath>
#include <set>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/nodes/SceneHost.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/text/FontRasterizer.h"

namespace engine {

namespace {

// Rounds to the nearest pixel: 10.3 points at scale 1.5 are 15.45 and give 15.
int toPixels(float points, float scale) {
    return static_cast<int>(std::lround(points * scale));
}

// Each missing font file is reported once, however many labels ask for it.
void reportMissingFont(const std::string& fontFile) {
    static std::set<std::string> reported;
    if (reported.insert(fontFile).second) logError("LABEL: font not found '%s'", fontFile.c_str());
}

}  // namespace

Label* Label::create() {
    auto* label = new Label();
    return finishCreate(label, label->init());
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = create();
    if (!label) return nullptr;
    // While this is set refresh() returns at once, so the setters below cost one rasterisation in
    // total.
    label->_batchingChanges = true;
    label->setString(text);
    label->setFontFile(fontFile);
    label->setFontSize(fontSize);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setAlignment(hAlignment, vAlignment);
    label->_batchingChanges = false;
    label->refresh();
    return label;
}

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label::~Label() {
    releaseAndNull(_texture);
}

void Label::setString(const std::string& text) {
    // An unchanged value returns early here and in the other setters, because each refresh
    // rasterises the text again.
    if (text == _text) return;
    _text = text;
    refresh();
}

void Label::setFontFile(const std::string& fontFile) {
    if (fontFile == _fontFile) return;
    _fontFile = fontFile;
    refresh();
}

void Label::setFontSize(float points) {
    if (points == _fontSize) return;
    _fontSize = points;
    refresh();
}

void Label::setTextColor(const Color4B& color) {
    if (color == _textColor) return;
    _textColor = color;
    refresh();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlignment && vAlignment == _vAlignment) return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    refresh();
}

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so passing -5 where 0 is stored counts as no change.
    Size dimensions(std::max(width, 0.f), std::max(height, 0.f));
    if (dimensions == _dimensions) return;
    _dimensions = dimensions;
    refresh();
}

void Label::setMaxLineWidth(float width) {
    width = std::max(width, 0.f);
    if (width == _maxLineWidth) return;
    _maxLineWidth = width;
    refresh();
}

void Label::setBalancedLines(bool balanced) {
    if (balanced == _balancedLines) return;
    _balancedLines = balanced;
    refresh();
}

// Finds the narrowest wrap width that keeps the line count, which evens out the lines. `fits`
// never needs more lines than the original and `tooNarrow` does. From 200 pixels it tries 100; if
// that adds a line it tries 150, and so on until the two are one pixel apart.
int Label::balancedWrapWidth(const std::string& text, const TextStyle& style) {
    FontRasterizer& fonts = FontRasterizer::getInstance();
    const size_t lines = fonts.breakLines(text, style).size();
    // A single line has nothing to balance, and narrowing would only shrink its wrap limit.
    if (lines < 2) return style.wrapWidth;
    // A narrower width never gives fewer lines, so the narrowest one that gives no more
    // is found by halving.
    TextStyle narrower = style;
    int fits = style.wrapWidth, tooNarrow = 0;
    while (fits - tooNarrow > 1) {
        // The gap is at least 2 here, so the midpoint is never 0 and lies strictly between the
        // bounds, which makes the loop end.
        narrower.wrapWidth = tooNarrow + (fits - tooNarrow) / 2;
        if (fonts.breakLines(text, narrower).size() <= lines)
            fits = narrower.wrapWidth;
        else
            tooNarrow = narrower.wrapWidth;
    }
    return fits;
}

float Label::renderScale() {
    return SceneServices::instance().getRenderScale();
}

void Label::refresh() {
    if (_batchingChanges) return;
    const float scale = renderScale();
    // draw() compares this with the current scale to notice when the texture is out of date.
    _renderedScale = scale;
    // The old result goes first, so every early return below leaves a label that draws nothing
    // instead of stale text.
    releaseAndNull(_texture);
    _inkRect = Rect();
    _lineCount = 0;

    TextStyle style;
    style.fontPath =
        _fontFile.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(_fontFile);
    // Tiny sizes would round to 0; one pixel is the least that is asked for.
    style.pixelSize = std::max(toPixels(_fontSize, scale), 1);
    style.color = _textColor;
    style.wrapWidth = toPixels(_maxLineWidth, scale);
    style.boxWidth = toPixels(_dimensions.width, scale);
    style.boxHeight = toPixels(_dimensions.height, scale);
    style.hAlignment = _hAlignment;
    style.vAlignment = _vAlignment;

    TextBitmap bitmap;
    if (style.fontPath.empty()) {
        if (!_fontFile.empty()) reportMissingFont(_fontFile);
        _fontUsable = false;
    } else {
        // Balancing needs a wrap limit to narrow, and a fixed box width takes precedence over it.
        if (_balancedLines && style.wrapWidth > 0 && style.boxWidth == 0)
            style.wrapWidth = balancedWrapWidth(_text, style);
        _fontUsable = FontRasterizer::getInstance().render(_text, style, bitmap);
    }
    if (!_fontUsable) {
        // Without a usable font the label still takes the size it was given, and its line count
        // stays 0.
        setContentSize(_dimensions);
        return;
    }

    _lineCount = bitmap.lineCount;
    const float boxW = bitmap.width / scale, boxH = bitmap.height / scale;
    setContentSize(Size(boxW, boxH));
    // Text without ink, such as spaces, keeps its measured size but needs no texture.
    if (bitmap.inkWidth == 0 || bitmap.inkHeight == 0) return;

    Image* image = Image::create();
    if (!image->initWithRawData(bitmap.pixels.data(), bitmap.inkWidth, bitmap.inkHeight, true)) return;
    _texture = Texture2D::createWithImage(image, scale);
    if (!_texture) return;
    // This reference is given back by releaseAndNull() in refresh() or the destructor.
    _texture->retain();
    // Bitmap rows count down from the top while node y counts up, so the bottom edge is flipped.
    // At scale 2 with a box 20 points high, inkY 6 and inkHeight 24 give 20 - 30 / 2 = 5.
    _inkRect = Rect(bitmap.inkX / scale, boxH - (bitmap.inkY + bitmap.inkHeight) / scale,
                    bitmap.inkWidth / scale, bitmap.inkHeight / scale);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Text rasterised for another scale would be resampled, so it is made again before drawing.
    if (renderScale() != _renderedScale) refresh();
    if (!_texture) return;
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    // Each channel is scaled by opacity in whole numbers: 200 at opacity 128 becomes 25600 / 255,
    // cut to 100.
    const Color3B tint = getDisplayedColor();
    // The texture is premultiplied, so the vertex colour is too.
    const Color4B color(static_cast<uint8_t>(tint.r * opacity / 255),
                        static_cast<uint8_t>(tint.g * opacity / 255),
                        static_cast<uint8_t>(tint.b * opacity / 255), opacity);
    const float x0 = _inkRect.getMinX(), x1 = _inkRect.getMaxX();
    const float y0 = _inkRect.getMinY(), y1 = _inkRect.getMaxY();
    Quad quad;
    // The top edge y1 takes texture v = 0, because the first row of the bitmap is its top.
    quad.tl = {nodeToWorld.apply(Vec2(x0, y1)), color, Vec2(0.f, 0.f)};
    quad.bl = {nodeToWorld.apply(Vec2(x0, y0)), color, Vec2(0.f, 1.f)};
    quad.tr = {nodeToWorld.apply(Vec2(x1, y1)), color, Vec2(1.f, 0.f)};
    quad.br = {nodeToWorld.apply(Vec2(x1, y0)), color, Vec2(1.f, 1.f)};
    renderer.addQuad(quad, _texture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace engine
