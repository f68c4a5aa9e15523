#include "BitmapFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <GL/gl.h>

BitmapFont::BitmapFont(const QFont& font)
{
    const QFontMetrics metrics(font);
    for (int c = 32; c < 256; ++c) {
        const QChar ch(static_cast<ushort>(c));
        Glyph& glyph = glyphs[c];
        glyph.advance = static_cast<float>(metrics.horizontalAdvance(ch));
        const QRect box = metrics.boundingRect(ch);
        if (box.isEmpty())
            continue;
        // One pixel of margin: bounding boxes of some faces clip the outermost pixels.
        const int w = box.width() + 2;
        const int h = box.height() + 2;
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(1 - box.left(), 1 - box.top()), QString(ch));
        }
        const int rowBytes = (w + 7) / 8;
        glyph.width = w;
        glyph.height = h;
        glyph.xorig = static_cast<float>(1 - box.left());
        glyph.yorig = static_cast<float>(box.bottom() + 1);
        glyph.bits.assign(static_cast<size_t>(rowBytes) * h, 0);
        for (int row = 0; row < h; ++row) {
            // GL bitmaps run bottom-up, images top-down.
            unsigned char* out = glyph.bits.data() + static_cast<size_t>(h - 1 - row) * rowBytes;
            const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(row));
            for (int x = 0; x < w; ++x)
                if (qGray(in[x]) < 128)
                    out[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
    }
}

void BitmapFont::draw(const char* text) const
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // Names are stored as UTF-8 (the panel writes them so); text that is not
    // valid UTF-8 is taken byte by byte as Latin-1.
    const QString decoded = QString::fromUtf8(text);
    const bool utf8 = !decoded.contains(QChar::ReplacementCharacter);
    const QString shown = utf8 ? decoded : QString::fromLatin1(text);
    for (const QChar ch : shown) {
        const ushort code = ch.unicode();
        // Glyphs exist for Latin-1; anything beyond it shows as a question mark.
        const Glyph& glyph = glyphs[code < 256 ? code : '?'];
        glBitmap(glyph.width, glyph.height, glyph.xorig, glyph.yorig, glyph.advance, 0,
                 glyph.bits.empty() ? nullptr : glyph.bits.data());
    }
    glPopClientAttrib();
}

const BitmapFont& labelFont()
{
    static const BitmapFont font = [] {
        QFont face(QStringLiteral("Helvetica"));
        face.setStyleHint(QFont::SansSerif);
        face.setPixelSize(12);
        face.setStyleStrategy(QFont::NoAntialias);
        return BitmapFont(face);
    }();
    return font;
}
