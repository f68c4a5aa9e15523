/*
 * Turns characters into one-bit pictures and draws them as text through OpenGL. A stored name is
 * first decoded to code points; drawing then fetches each glyph from the font's cache, which
 * rasterises it with Qt on first request. Looking up a glyph can therefore change the cache even
 * through a const font. Fonts themselves are cached by pixel size and shared by their callers.
 */
#include "BitmapFont.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>

BitmapFont::BitmapFont(const QFont& font) : font(font), metrics(font)
{
}

const BitmapFont::Glyph& BitmapFont::glyph(char32_t codePoint) const
{
    auto found = glyphs.find(codePoint);
    if (found != glyphs.end())
        return *found->second;

    // Held by pointer so that the glyph keeps its address when the map rehashes; callers hold
    // references to it.
    auto made = std::make_unique<Glyph>();
    Glyph& g = *made;
    // The size before insertion, so serials run 0, 1, 2 without gaps.
    g.serial = static_cast<int>(glyphs.size());
    const QString text = QString::fromUcs4(&codePoint, 1);
    // Control characters below space have no picture and take no room.
    const bool printable = codePoint >= 32;
    if (printable) {
        g.advance = static_cast<float>(metrics.horizontalAdvance(text));
        const QRect box = metrics.boundingRect(text);
        if (!box.isEmpty()) {
            // One pixel of margin: bounding boxes of some faces clip the outermost pixels.
            const int w = box.width() + 2;
            const int h = box.height() + 2;
            QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            {
                // The inner block ends the painter before the pixels are read.
                QPainter painter(&image);
                painter.setFont(font);
                painter.setPen(Qt::black);
                // Puts the box's top left corner at pixel (1, 1), inside the margin. With top -9
                // and height 10 the baseline falls on row 10 of 12, one above the lowest, which
                // matches a yorig of 1.
                painter.drawText(QPoint(1 - box.left(), 1 - box.top()), text);
            }
            const int rowBytes = (w + 7) / 8;
            g.width = w;
            g.height = h;
            g.xorig = static_cast<float>(1 - box.left());
            g.yorig = static_cast<float>(box.bottom() + 1);
            g.bits.assign(static_cast<size_t>(rowBytes) * h, 0);
            for (int row = 0; row < h; ++row) {
                // GL bitmaps run bottom-up, images top-down.
                unsigned char* out = g.bits.data() + static_cast<size_t>(h - 1 - row) * rowBytes;
                const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(row));
                // Dark pixels become set bits, leftmost in the highest bit: x = 10 sets 0x20 in
                // byte 1.
                for (int x = 0; x < w; ++x)
                    if (qGray(in[x]) < 128)
                        out[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
            }
        }
    }
    return *glyphs.emplace(codePoint, std::move(made)).first->second;
}

std::u32string BitmapFont::decodeName(const char* text)
{
    // Names are stored as UTF-8 (the panel writes them so); text that is not
    // valid UTF-8 is taken byte by byte as Latin-1.
    const QString decoded = QString::fromUtf8(text);
    // Qt puts the replacement character where bytes are not valid UTF-8, so finding one selects
    // Latin-1. A valid name that itself contains that character takes this path too.
    const QString shown = decoded.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(text) : decoded;
    return shown.toStdU32String();
}

void BitmapFont::draw(const std::u32string& codePoints) const
{
    // These settings tell GL how to read the rows and outlast the call, so the caller's are saved
    // and restored. Alignment must be 1: a glyph 10 wide has 2-byte rows, which the default of 4
    // would misread.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    for (const char32_t codePoint : codePoints) {
        const Glyph& g = glyph(codePoint);
        // The raster position moves by the advance even when the bitmap is empty, so spaces still
        // take room.
        glBitmap(g.width, g.height, g.xorig, g.yorig, g.advance, 0, g.bits.empty() ? nullptr : g.bits.data());
    }
    glPopClientAttrib();
}

const BitmapFont& labelFont(double pixelRatio)
{
    // Kept for the program's life: atlases and views hold them by reference.
    static std::map<int, std::unique_ptr<BitmapFont>> fonts;
    // The ratio is held to 1 to 8: 1.25 gives 15 pixels, 0.5 gives 12 and 10 gives 96. Ratios that
    // round to the same size share a font.
    const int pixels = static_cast<int>(std::lround(12 * (pixelRatio > 1.0 ? std::min(pixelRatio, 8.0) : 1.0)));
    std::unique_ptr<BitmapFont>& font = fonts[pixels];
    if (!font) {
        QFont face(QStringLiteral("Helvetica"));
        face.setStyleHint(QFont::SansSerif);
        face.setPixelSize(pixels);
        // Without smoothing, pixels are plainly ink or paper, which suits the one-bit threshold in
        // the glyph cutting.
        face.setStyleStrategy(QFont::NoAntialias);
        font = std::make_unique<BitmapFont>(face);
    }
    return *font;
}
