#pragma once

#include "BitmapFont.h"

#include <string>
#include <unordered_map>
#include <vector>

/// The labels of a BitmapFont copied into one alpha texture, so that labels can
/// be drawn as textured quads in a single batch, covering exactly the pixels
/// glBitmap would. A whole label is one picture of its glyphs as glBitmap
/// places them, made the first time its name shows and kept while it keeps
/// showing; single glyphs serve the rare label that cannot have one. The
/// texture grows in height when full, up to a bound, and is started afresh
/// when most of it holds names no longer shown. Lives in one GL context:
/// bind() and release() need it current.
class LabelAtlas {
public:
    explicit LabelAtlas(const BitmapFont& font) : font(&font) {}

    /// Cuts labels from `font` from now on; a new font starts the atlas afresh.
    void useFont(const BitmapFont& font);

    /// Where a picture sits in the atlas, in texels; width 0 for none.
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// The place of `glyph` (cut from this atlas' font), added now if new.
    Place place(const BitmapFont::Glyph& glyph);

    /// A glyph of a label where glBitmap puts it: its lower-left pixel.
    struct Piece {
        const BitmapFont::Glyph* glyph = nullptr;
        int x = 0, y = 0;
    };
    /// A name as the labels show it.
    struct Label {
        /// Every code point's glyph, those without pixels too (they advance the pen).
        std::vector<const BitmapFont::Glyph*> glyphs;
        /// Once made: the picture (width 0 when the glyphs set no pixel), where
        /// its lower-left texel sits from the lower-left of the glyphs' boxes,
        /// and the glyphs' offsets from there (x, y per glyph with pixels)
        /// that it was made for.
        bool made = false;
        Place picture;
        int offsetX = 0, offsetY = 0;
        std::vector<int> layout;
        /// Set when the picture cannot be had (wider than the atlas, or no room).
        bool refused = false;
        /// The frame that last showed it.
        unsigned frame = 0;
    };
    /// The label of `name` (see BodyStyle::labelText), decoded now if new.
    /// The reference stays valid until the next startFrame().
    Label& label(const char* name);

    /// How a label shows: its whole picture as one quad with its lower-left
    /// pixel at (x, y), nothing (no glyph sets a pixel), or glyph by glyph
    /// (its glyphs lie otherwise than the picture's, as glBitmap's rounding
    /// puts them at rare anchors, or there is no room for a picture).
    struct Picture {
        enum How { Pieces, Whole, Nothing } how = Pieces;
        Place at;
        int x = 0, y = 0;
    };
    /// How `label` laid out as `pieces` (at least one) shows; its picture is
    /// made now if it has none.
    Picture picture(Label& label, const std::vector<Piece>& pieces);

    /// Called before a frame's labels are gathered: starts the atlas afresh
    /// when names no longer shown fill most of a large texture.
    void startFrame();

    /// Binds the texture, sending it first if pictures were added since.
    void bind();
    /// Deletes the texture; the next bind() sends everything again.
    void release();
    /// Drops the texture's name without a GL call, for a context that is gone
    /// (its objects went with it); the next bind() sends everything again.
    void forget() { texture = 0; }

    int width() const { return kWidth; }
    int height() const { return rows; }
    /// How many labels have pictures, and whether `name`'s is one of them
    /// (for tests and benchmarks).
    int pictureCount() const { return pictures; }
    bool hasPicture(const char* name) const;
    /// Where `name`'s picture sits; width 0 for none.
    Place pictureOf(const char* name) const;

    /// Texture rows the atlas never grows beyond (1024 x 4096 bytes), and the
    /// size above which stale names are cleared away.
    static constexpr int kMaxRows = 4096;
    static constexpr int kClearAboveRows = 1024;
    /// Rows at the top kept for single glyphs, which have no other way to show.
    static constexpr int kGlyphRows = 256;

    const BitmapFont* font;

private:
    static constexpr int kWidth = 1024;
    /// Room for a picture of width x height, on a shelf, below row `limit`;
    /// width 0 when there is none.
    Place allocate(int width, int height, int limit);
    /// Draws `glyph`'s set bits into the texels with its lower-left at (x, y).
    void copyBits(const BitmapFont::Glyph& glyph, int x, int y);
    void clear();

    std::vector<unsigned char> texels;
    /// A picture being made, before it is cut to its pixels.
    std::vector<unsigned char> scratch;
    std::vector<Place> places; // by glyph serial
    std::vector<bool> placed;
    std::unordered_map<std::string, Label> labels;
    int pictures = 0;
    unsigned frame = 1;
    /// Labels shown in the last frame.
    int shownLastFrame = 0, shownThisFrame = 0;
    int rows = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    unsigned int texture = 0;
    int sentRows = 0;
    /// Rows changed since the last bind(), from..to exclusive; empty when from >= to.
    int dirtyFrom = 0, dirtyTo = 0;
};
