/*
 * Packs whole-label pictures and single glyphs into one alpha buffer in memory and copies it to a
 * GL texture when bind() finds something new. label() decodes a name and picture() chooses how it
 * shows, while place() serves the labels that go glyph by glyph. Both kinds of picture take their
 * room from the same shelf cursor in allocate(), which also grows the buffer and widens the range
 * of rows to send. No picture is freed singly: clear() drops them all at once, and places handed
 * out before it no longer hold.
 */
#include "LabelAtlas.h"

#include "BodyStyle.h"

#include <GL/gl.h>

#include <algorithm>

// Fills shelves from left to right and stacks them upwards. The cursor is worked on in local
// copies and stored only after the room check, so a refusal changes nothing. With x at 1000, a
// picture 30 wide needs 1031 columns of 1024 and opens a new shelf one row above the last.
LabelAtlas::Place LabelAtlas::allocate(int width, int height, int limit)
{
    // One texel of space around each picture keeps neighbours out of reach.
    int x = shelfX, y = shelfY, shelf = shelfHeight;
    if (x + width + 1 > kWidth) {
        y += shelf + 1;
        x = 0;
        shelf = 0;
    }
    // A taller picture may still join the open shelf and raise it, because nothing lies above that
    // shelf yet.
    shelf = std::max(shelf, height);
    const int needed = y + shelf + 1;
    if (width > kWidth || needed > limit)
        return Place{};
    shelfX = x + width + 1;
    shelfY = y;
    shelfHeight = shelf;
    // Height doubles from at least 64, so 64 rows that need 70 become 128. The width is fixed, so
    // the added rows leave existing texels and places where they were.
    if (needed > rows) {
        int grown = std::max(rows, 64);
        while (grown < needed)
            grown *= 2;
        rows = std::min(grown, kMaxRows);
        texels.resize(static_cast<size_t>(kWidth) * rows, 0);
    }
    // When the range is empty it restarts at this shelf: after a bind() both ends are 0, and
    // taking the minimum would send every row from the bottom up.
    dirtyFrom = dirtyFrom < dirtyTo ? std::min(dirtyFrom, y) : y;
    dirtyTo = std::max(dirtyTo, y + height);
    return Place{x, y, width, height};
}

void LabelAtlas::copyBits(const BitmapFont::Glyph& glyph, int x, int y)
{
    // Texture rows run bottom-up like the glyph's own bits.
    for (int row = 0; row < glyph.height; ++row) {
        unsigned char* out = &texels[static_cast<size_t>(y + row) * kWidth + x];
        for (int column = 0; column < glyph.width; ++column)
            if (glyph.isSet(column, row))
                out[column] = 255;
    }
}

LabelAtlas::Place LabelAtlas::place(const BitmapFont::Glyph& glyph)
{
    const size_t serial = static_cast<size_t>(glyph.serial);
    if (serial < placed.size() && placed[serial])
        return places[serial];
    if (serial >= placed.size()) {
        // Serials passed over by this growth stay marked as not placed, so each is cut when it is
        // first asked for.
        placed.resize(serial + 1, false);
        places.resize(serial + 1);
    }
    Place p;
    if (glyph.width > 0 && glyph.height > 0) {
        p = allocate(glyph.width, glyph.height, kMaxRows);
        if (p.width > 0)
            copyBits(glyph, p.x, p.y);
    }
    // A glyph refused for want of room is asked for again after a clear.
    placed[serial] = p.width > 0 || glyph.width == 0 || glyph.height == 0;
    places[serial] = p;
    return p;
}

LabelAtlas::Label& LabelAtlas::label(const char* name)
{
    // References into an unordered_map survive later insertions, so labels gathered earlier in the
    // frame stay valid until clear().
    auto [found, added] = labels.try_emplace(name);
    Label& l = found->second;
    if (added)
        for (const char32_t codePoint : BodyStyle::labelText(name))
            l.glyphs.push_back(&font->glyph(codePoint));
    // Counts a name once per frame however often it is asked for. A new label holds frame 0 while
    // the counter starts at 1, so it is counted too.
    if (l.frame != frame) {
        l.frame = frame;
        ++shownThisFrame;
    }
    return l;
}

LabelAtlas::Picture LabelAtlas::picture(Label& label, const std::vector<Piece>& pieces)
{
    int x0 = pieces[0].x, y0 = pieces[0].y, x1 = x0, y1 = y0;
    for (const Piece& p : pieces) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x + p.glyph->width);
        y1 = std::max(y1, p.y + p.glyph->height);
    }
    Picture shown;
    if (label.made) {
        // glBitmap rounds each glyph's position on its own, so at rare anchors
        // the glyphs sit one pixel apart from the picture's layout.
        if (label.layout.size() != pieces.size() * 2)
            return shown;
        // Offsets are compared from the corner of the glyphs' common box, so a label that moved as
        // a whole still matches; one glyph shifted by a pixel against the others does not.
        for (size_t i = 0; i < pieces.size(); ++i)
            if (label.layout[2 * i] != pieces[i].x - x0 || label.layout[2 * i + 1] != pieces[i].y - y0)
                return shown;
        shown.how = label.picture.width > 0 ? Picture::Whole : Picture::Nothing;
        shown.at = label.picture;
        shown.x = x0 + label.offsetX;
        shown.y = y0 + label.offsetY;
        return shown;
    }
    if (label.refused)
        return shown;

    // The glyphs drawn together, then cut to the pixels they set: fewer
    // pixels for every frame to fill.
    const int w = x1 - x0, h = y1 - y0;
    scratch.assign(static_cast<size_t>(w) * h, 0);
    for (const Piece& piece : pieces) {
        const BitmapFont::Glyph& g = *piece.glyph;
        for (int row = 0; row < g.height; ++row)
            for (int column = 0; column < g.width; ++column)
                if (g.isSet(column, row))
                    scratch[static_cast<size_t>(piece.y - y0 + row) * w + piece.x - x0 + column] = 255;
    }
    // The bounds start inside out, so right stays -1 when no glyph sets a pixel.
    int left = w, right = -1, bottom = h, top = -1;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            if (scratch[static_cast<size_t>(row) * w + column] != 0) {
                left = std::min(left, column);
                right = std::max(right, column);
                bottom = std::min(bottom, row);
                top = std::max(top, row);
            }
    Place at;
    if (right >= 0) {
        // Label pictures must end below row 3840 (4096 - 256); place() may use the rows above.
        at = allocate(right - left + 1, top - bottom + 1, kMaxRows - kGlyphRows);
        if (at.width == 0) {
            // Remembered until clear() drops the label, so a picture that found no room is not
            // composed again each frame.
            label.refused = true;
            return shown;
        }
        for (int row = bottom; row <= top; ++row)
            std::copy_n(&scratch[static_cast<size_t>(row) * w + left], at.width,
                        &texels[static_cast<size_t>(at.y + row - bottom) * kWidth + at.x]);
        ++pictures;
    }
    // Also set when no pixel was found: the picture's width is then 0 and the label shows as
    // Nothing.
    label.made = true;
    label.picture = at;
    label.offsetX = left;
    label.offsetY = bottom;
    label.layout.clear();
    for (const Piece& piece : pieces) {
        label.layout.push_back(piece.x - x0);
        label.layout.push_back(piece.y - y0);
    }
    // The label is now made, with the layout of these very pieces, so this call ends in the branch
    // above.
    return picture(label, pieces);
}

bool LabelAtlas::hasPicture(const char* name) const
{
    return pictureOf(name).width > 0;
}

LabelAtlas::Place LabelAtlas::pictureOf(const char* name) const
{
    const auto found = labels.find(name);
    return found != labels.end() ? found->second.picture : Place();
}

void LabelAtlas::startFrame()
{
    shownLastFrame = shownThisFrame;
    shownThisFrame = 0;
    ++frame;
    const bool large = rows > kClearAboveRows || labels.size() > 16384;
    // Clears once at least half the names are stale: with 3000 names held, 1500 shown last frame
    // clears and 1501 does not. Since rows never shrinks, the height test stays true once passed.
    if (large && labels.size() >= 2 * static_cast<size_t>(shownLastFrame))
        clear();
}

void LabelAtlas::useFont(const BitmapFont& other)
{
    if (&other == font)
        return;
    font = &other;
    // Labels point at the old font's glyphs and places are indexed by its serials, so none of them
    // can be kept.
    clear();
}

void LabelAtlas::clear()
{
    labels.clear();
    places.clear();
    placed.clear();
    pictures = 0;
    std::fill(texels.begin(), texels.end(), 0);
    shelfX = shelfY = shelfHeight = 0;
    dirtyFrom = 0;
    // The buffer keeps its height, so all its rows are marked for sending to overwrite the old
    // pictures in the texture.
    dirtyTo = rows;
}

void LabelAtlas::bind()
{
    if (texture == 0) {
        glGenTextures(1, &texture);
        // A new texture has no storage, so this forces a full upload whenever the atlas has rows.
        sentRows = 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (sentRows == rows && dirtyFrom >= dirtyTo)
        return;
    // The caller's unpack settings are saved and restored; the texels are tightly packed single
    // bytes, which other settings would misread.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (sentRows != rows) {
        // Nearest texels only: a quad's pixel centres meet texel centres, as
        // glBitmap's pixels meet its bits.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kWidth, rows, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
        sentRows = rows;
    } else {
        // Only the rows that changed: a new name costs a strip, not the atlas.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyFrom, kWidth, dirtyTo - dirtyFrom, GL_ALPHA, GL_UNSIGNED_BYTE,
                        texels.data() + static_cast<size_t>(dirtyFrom) * kWidth);
    }
    glPopClientAttrib();
    dirtyFrom = dirtyTo = 0;
}

void LabelAtlas::release()
{
    if (texture != 0)
        glDeleteTextures(1, &texture);
    texture = 0;
}
