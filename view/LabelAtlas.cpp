#include "LabelAtlas.h"

#include <GL/gl.h>

#include <algorithm>

LabelAtlas::Place LabelAtlas::place(const BitmapFont::Glyph& glyph)
{
    const size_t serial = static_cast<size_t>(glyph.serial);
    if (serial < placed.size() && placed[serial])
        return places[serial];
    if (serial >= placed.size()) {
        placed.resize(serial + 1, false);
        places.resize(serial + 1);
    }
    Place p;
    if (glyph.width > 0 && glyph.height > 0 && glyph.width <= kWidth) {
        // One texel of space around each glyph keeps neighbours out of reach.
        if (shelfX + glyph.width + 1 > kWidth) {
            shelfY += shelfHeight + 1;
            shelfX = 0;
            shelfHeight = 0;
        }
        p.x = shelfX;
        p.y = shelfY;
        p.width = glyph.width;
        p.height = glyph.height;
        shelfX += glyph.width + 1;
        shelfHeight = std::max(shelfHeight, glyph.height);
        const int needed = shelfY + shelfHeight + 1;
        if (needed > rows) {
            int grown = std::max(rows, 64);
            while (grown < needed)
                grown *= 2;
            rows = grown;
            texels.resize(static_cast<size_t>(kWidth) * rows, 0);
        }
        // Texture rows run bottom-up like the glyph's own bits.
        for (int row = 0; row < glyph.height; ++row)
            for (int x = 0; x < glyph.width; ++x)
                if (glyph.isSet(x, row))
                    texels[static_cast<size_t>(p.y + row) * kWidth + p.x + x] = 255;
        dirty = true;
    }
    placed[serial] = true;
    places[serial] = p;
    return p;
}

void LabelAtlas::bind()
{
    if (texture == 0) {
        glGenTextures(1, &texture);
        sentRows = 0;
        dirty = rows > 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (!dirty)
        return;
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
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, rows, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    }
    glPopClientAttrib();
    dirty = false;
}

void LabelAtlas::release()
{
    if (texture != 0)
        glDeleteTextures(1, &texture);
    texture = 0;
}
