#pragma once

#include <QFont>
#include <QFontMetrics>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/// Glyph bitmaps cut from a Qt font on first use and drawn with glBitmap at the
/// current raster position, in the raster colour. Needs no GL objects, so one
/// font serves every context. A letter the face lacks comes from the font Qt
/// falls back to, so names in any script show their own letters.
class BitmapFont {
public:
    /// Cuts glyphs from `font` (which should not antialias) when first asked.
    explicit BitmapFont(const QFont& font);

    struct Glyph {
        int width = 0;
        int height = 0;
        float xorig = 0;
        float yorig = 0;
        float advance = 0;
        /// Rows bottom to top, each padded to whole bytes, most significant bit first.
        std::vector<unsigned char> bits;
        /// Index of the glyph in cutting order; lets caches key on a small number.
        int serial = 0;

        bool isSet(int x, int row) const { return (bits[static_cast<size_t>(row) * ((width + 7) / 8) + x / 8] & (0x80 >> (x % 8))) != 0; }
    };

    /// The glyph of Unicode code point `codePoint`, cut now if it is new.
    /// The reference stays valid for the life of the font.
    const Glyph& glyph(char32_t codePoint) const;

    /// The code points a label shows for a stored name: UTF-8 (as the panel
    /// writes names) or, when the bytes are no UTF-8, Latin-1.
    static std::u32string decodeName(const char* text);

    /// Draws `codePoints` from the current raster position. Nothing shows
    /// while the raster position is invalid (off the view).
    void draw(const std::u32string& codePoints) const;

private:
    QFont font;
    QFontMetrics metrics;
    mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs;
};

/// The labels' face: a 12-pixel sans-serif, cut at `pixelRatio` device pixels
/// per pixel so that labels keep their size on a scaled screen; each size is
/// built on first use (a QGuiApplication must exist by then).
const BitmapFont& labelFont(double pixelRatio = 1.0);
