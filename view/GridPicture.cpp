#include "GridPicture.h"

#include "ClientArrays.h"

#include <GL/gl.h>

#include <cmath>

namespace {

/// A line at window x (or y) lights the pixel column floor(x), or the one
/// before it when x falls on a pixel edge; a strip two pixels wide from
/// floor(x - 0.5) holds both, even with the position a few ulps off GL's.
constexpr double kStripPixels = 2;

} // namespace

void GridPicture::draw(const Key& key, const std::vector<float>& xs, const std::vector<float>& ys,
                       const std::function<void()>& drawLines)
{
    fromPicture = false;
    if (!(hasPicture && shown == key)) {
        const bool steady = hasPrevious && previous == key;
        previous = key;
        hasPrevious = true;
        if (!steady || key.pixelWidth <= 0 || key.pixelHeight <= 0) {
            drawLines();
            return;
        }
        shown = key;
        hasPicture = makePicture(drawLines);
        return;
    }
    copyPicture(xs, ys);
    fromPicture = true;
}

bool GridPicture::makePicture(const std::function<void()>& drawLines)
{
    // The frame holds only what was cleared and the grid: copied as it is,
    // whichever way the framebuffer runs and however stippling rounded.
    drawLines();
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

void GridPicture::copyPicture(const std::vector<float>& xs, const std::vector<float>& ys)
{
    const float w = static_cast<float>(shown.pixelWidth), h = static_cast<float>(shown.pixelHeight);
    // Strips two pixels wide along each line, in window pixels; texels
    // counted in pixels too (the texture matrix scales them), so each pixel
    // centre samples its own texel.
    strips.clear();
    auto strip = [this](float x0, float y0, float x1, float y1) {
        strips.insert(strips.end(), {x0, y0, x0, y0, x1, y0, x1, y0, x1, y1, x1, y1, x0, y1, x0, y1});
    };
    const double toPixelsX = w / (static_cast<double>(shown.right) - shown.left);
    const double toPixelsY = h / (static_cast<double>(shown.top) - shown.bottom);
    for (float x : xs) {
        const double at = std::floor((x - shown.left) * toPixelsX - 0.5);
        if (at > -kStripPixels && at < w)
            strip(static_cast<float>(std::max(0.0, at)), 0, static_cast<float>(std::min<double>(w, at + kStripPixels)), h);
    }
    for (float y : ys) {
        const double at = std::floor((y - shown.bottom) * toPixelsY - 0.5);
        if (at > -kStripPixels && at < h)
            strip(0, static_cast<float>(std::max(0.0, at)), w, static_cast<float>(std::min<double>(h, at + kStripPixels)));
    }
    if (strips.empty())
        return;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glScalef(1 / w, 1 / h, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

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

    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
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
