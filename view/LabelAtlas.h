#pragma once

#include "BitmapFont.h"

#include <vector>

/// The glyphs of a BitmapFont copied into one alpha texture, so that labels can
/// be drawn as textured quads in a single batch, covering exactly the pixels
/// glBitmap would. Glyphs are added as names need them; the texture grows in
/// height when full. Lives in one GL context: upload() and release() need it current.
class LabelAtlas {
public:
    explicit LabelAtlas(const BitmapFont& font) : font(font) {}

    /// Where a glyph sits in the atlas, in texels; width 0 for a glyph without pixels.
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// The place of `glyph` (cut from this atlas' font), added now if new.
    Place place(const BitmapFont::Glyph& glyph);

    /// Binds the texture, sending it first if glyphs were added since.
    void bind();
    /// Deletes the texture; the next bind() sends everything again.
    void release();
    /// Drops the texture's name without a GL call, for a context that is gone
    /// (its objects went with it); the next bind() sends everything again.
    void forget() { texture = 0; }

    int width() const { return kWidth; }
    int height() const { return rows; }

    const BitmapFont& font;

private:
    static constexpr int kWidth = 1024;
    std::vector<unsigned char> texels;
    std::vector<Place> places; // by glyph serial
    std::vector<bool> placed;
    int rows = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    unsigned int texture = 0;
    int sentRows = 0;
    bool dirty = false;
};
