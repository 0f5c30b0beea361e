#pragma once

#include <string>

#include "engine/base/TextAlignment.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;
struct TextStyle;

// A text node drawn from a TrueType font file. The text is rasterised at the screen's
// pixel density into a premultiplied texture, again only when the text, font, size,
// text colour, box, wrap width, alignment or effects change. The content size is the
// fixed box (dimensions) when one is set, else the size of the laid-out text; the
// anchor starts at the centre. Node colour and opacity tint the rasterised text.
class Label : public Node {
public:
    // Empty label with no font. Auto-released; never null.
    static Label* create();
    // A label of `fontFile` (a relative asset path or an absolute path) at `fontSize`
    // points. `dimensions` fixes the box: a width > 0 wraps lines at that width, a
    // height > 0 fixes the height (text beyond it is cut off); zero fits that side to the
    // text. A font that cannot be found or opened is logged once; the label is then
    // still created, shows nothing and has a zero size (or its fixed box). Auto-released;
    // never null.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return _fontFile; }
    void setFontSize(float points);
    float getFontSize() const { return _fontSize; }

    // Colour of the glyphs themselves (baked into the texture); setColor tints on top.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // The fixed box in points (0 = fit that side to the text).
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    // Longest line in points when no box width is set (0 = lines break only at '\n');
    // the label is then as wide as its longest line.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    // With a max line width, breaks the text into as many lines as that width needs but
    // of even lengths, at the narrowest width that keeps their number: a message reads as
    // two halves rather than a full line and a word alone. Off by default.
    void setBalancedLines(bool balanced);
    bool hasBalancedLines() const { return _balancedLines; }

    // Lines of the current layout; 0 for empty text or a missing font.
    int getStringNumLines() const { return _lineCount; }
    // False while the font cannot be used.
    bool hasFont() const { return _fontUsable; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Label();
    ~Label() override;

private:
    void refresh();
    static float renderScale();
    // The narrowest wrap width, in pixels, that breaks the text into no more lines than
    // `style`'s wrap width does.
    static int balancedWrapWidth(const std::string& text, const TextStyle& style);

    std::string _text;
    std::string _fontFile;
    float _fontSize = 12.f;
    Color4B _textColor = {255, 255, 255, 255};
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Size _dimensions;
    float _maxLineWidth = 0.f;
    bool _balancedLines = false;

    bool _batchingChanges = false;
    bool _fontUsable = false;
    int _lineCount = 0;
    Texture2D* _texture = nullptr;
    Rect _inkRect;  // where the texture goes, in node space (points, y up)
    float _renderedScale = 0.f;
};

}  // namespace engine
