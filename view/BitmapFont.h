#pragma once

#include <vector>

class QFont;

/// Glyph bitmaps cut once from a Qt font and drawn with glBitmap at the current
/// raster position, in the raster colour. Needs no GL objects, so one font
/// serves every context, and no toolkit of its own beyond Qt's font engine.
class BitmapFont {
public:
    /// Renders the 256 Latin-1 glyphs of `font` (without antialiasing).
    explicit BitmapFont(const QFont& font);

    /// Draws UTF-8 `text` (or, when it is not UTF-8, Latin-1) from the current
    /// raster position; characters beyond Latin-1 show as "?".
    /// Nothing shows while the raster position is invalid (off the view).
    void draw(const char* text) const;

    struct Glyph {
        int width = 0;
        int height = 0;
        float xorig = 0;
        float yorig = 0;
        float advance = 0;
        /// Rows bottom to top, each padded to whole bytes, most significant bit first.
        std::vector<unsigned char> bits;
    };
    Glyph glyphs[256];
};

/// The labels' face: a 12-pixel sans-serif, built on first use (a
/// QGuiApplication must exist by then).
const BitmapFont& labelFont();
