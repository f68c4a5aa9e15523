#include "GridPicture.h"

#include "ClientArrays.h"

#include <GL/gl.h>

namespace {

/// The grid's grey, opaque.
constexpr float kGridGrey = 0.75f;

/// One unit is one device pixel of the viewport, from its lower left, while
/// it lives; the matrices are put back after.
class PixelSpace {
public:
    PixelSpace(int width, int height)
    {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, width, 0, height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
    }
    ~PixelSpace()
    {
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
};

} // namespace

void GridPicture::draw(const Key& key, const std::vector<int>& columns, const std::vector<int>& rows)
{
    fromPicture = false;
    if (!(hasPicture && shown == key)) {
        const bool steady = hasPrevious && previous == key;
        previous = key;
        hasPrevious = true;
        shown = key;
        if (!steady || key.pixelWidth <= 0 || key.pixelHeight <= 0) {
            hasPicture = false;
            drawDots(columns, rows);
            return;
        }
        hasPicture = makePicture(columns, rows);
        return;
    }
    copyPicture(columns, rows);
    fromPicture = true;
}

void GridPicture::drawDots(const std::vector<int>& columns, const std::vector<int>& rows)
{
    const int w = shown.pixelWidth, h = shown.pixelHeight;
    // Every other pixel from the lower left, as a stipple of 0xAAAA dotted
    // lines drawn from the left and from the bottom.
    dots.clear();
    for (int column : columns)
        for (int y = 1; y < h; y += 2)
            dots.insert(dots.end(), {column + 0.5f, y + 0.5f});
    for (int row : rows)
        for (int x = 1; x < w; x += 2)
            dots.insert(dots.end(), {x + 0.5f, row + 0.5f});
    if (dots.empty())
        return;

    const PixelSpace pixels(w, h);
    // A point of size 1 without smoothing lights the one pixel it falls in.
    glPushAttrib(GL_ENABLE_BIT | GL_POINT_BIT);
    glDisable(GL_POINT_SMOOTH);
    glPointSize(1);
    glColor4f(kGridGrey, kGridGrey, kGridGrey, 1.0f);
    const ClientArrays arrays;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, dots.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(dots.size() / 2));
    glPopAttrib();
}

bool GridPicture::makePicture(const std::vector<int>& columns, const std::vector<int>& rows)
{
    // The frame holds only what was cleared and the grid: copied as it is.
    drawDots(columns, rows);
    // A multisampled framebuffer (a driver's forced antialiasing) cannot be
    // copied from; its grid is drawn every frame.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers != 0)
        return false;
    if (texture == 0)
        glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (textureWidth != shown.pixelWidth || textureHeight != shown.pixelHeight) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, shown.pixelWidth, shown.pixelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        textureWidth = shown.pixelWidth;
        textureHeight = shown.pixelHeight;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, shown.pixelWidth, shown.pixelHeight);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void GridPicture::copyPicture(const std::vector<int>& columns, const std::vector<int>& rows)
{
    const float w = static_cast<float>(shown.pixelWidth), h = static_cast<float>(shown.pixelHeight);
    // A strip one pixel wide along each line, in window pixels; texels counted
    // in pixels too (the texture matrix scales them), so each pixel centre
    // samples its own texel.
    strips.clear();
    auto strip = [this](float x0, float y0, float x1, float y1) {
        strips.insert(strips.end(), {x0, y0, x0, y0, x1, y0, x1, y0, x1, y1, x1, y1, x0, y1, x0, y1});
    };
    for (int column : columns)
        strip(static_cast<float>(column), 0, static_cast<float>(column + 1), h);
    for (int row : rows)
        strip(0, static_cast<float>(row), w, static_cast<float>(row + 1));
    if (strips.empty())
        return;

    const PixelSpace pixels(shown.pixelWidth, shown.pixelHeight);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glScalef(1 / w, 1 / h, 1);
    glMatrixMode(GL_MODELVIEW);

    // The strips go over what the frame had before its grid, the cleared
    // background, and put back what it had after: texels as they are.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    {
        const ClientArrays arrays;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), strips.data());
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), strips.data() + 2);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(strips.size() / 4));
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();

    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void GridPicture::release()
{
    if (texture != 0)
        glDeleteTextures(1, &texture);
    forget();
}

void GridPicture::forget()
{
    texture = 0;
    textureWidth = textureHeight = 0;
    hasPicture = hasPrevious = false;
}
