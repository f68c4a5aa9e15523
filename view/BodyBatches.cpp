#include "BodyBatches.h"

#include "Body.h"
#include "ClientArrays.h"
#include "LinkedList.h"
#include "SceneMath.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace {

/// Side of a screen cell of the overlap grid, in pixels.
constexpr int kCellPixels = 16;
/// Reach beyond a primitive's geometry: half of a 3-pixel line, the
/// antialiasing fringe and the 5-pixel dot all stay within it.
constexpr double kMarginPixels = 4;
/// glBitmap's own rounding of the raster position (GL implementations add it so
/// that a position a hair below a pixel edge lands on that pixel).
constexpr float kBitmapEpsilon = 0.0001f;

} // namespace

BodyBatches::Cells BodyBatches::cellsOfPixels(double x0, double y0, double x1, double y1) const
{
    Cells all{0, 0, cellColumns - 1, cellRows - 1};
    // Values a file can hold (NaN, huge) leave the footprint unknown: assume all of it.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return all;
    if (x1 < 0 || y1 < 0 || x0 >= view.pixelWidth || y0 >= view.pixelHeight)
        return Cells{};
    Cells c;
    c.x0 = static_cast<int>(std::max(0.0, x0) / kCellPixels);
    c.y0 = static_cast<int>(std::max(0.0, y0) / kCellPixels);
    c.x1 = static_cast<int>(std::min<double>(view.pixelWidth - 1, x1) / kCellPixels);
    c.y1 = static_cast<int>(std::min<double>(view.pixelHeight - 1, y1) / kCellPixels);
    return c;
}

BodyBatches::Cells BodyBatches::cellsOfWorld(double x0, double y0, double x1, double y1, double marginPixels) const
{
    // A mirrored view (negative size) turns the order of the edges round.
    const double ax = (x0 - view.left) * pixelsPerUnitX, bx = (x1 - view.left) * pixelsPerUnitX;
    const double ay = (y0 - view.bottom) * pixelsPerUnitY, by = (y1 - view.bottom) * pixelsPerUnitY;
    return cellsOfPixels(std::min(ax, bx) - marginPixels, std::min(ay, by) - marginPixels,
                         std::max(ax, bx) + marginPixels, std::max(ay, by) + marginPixels);
}

int BodyBatches::schedule(Kind kind, const Cells& cells, int after)
{
    int earliest = after;
    for (int y = cells.y0; y <= cells.y1; ++y)
        for (int x = cells.x0; x <= cells.x1; ++x)
            earliest = std::max(earliest, lastBatchOfCell[static_cast<size_t>(y) * cellColumns + x]);

    // Joining a batch of the same kind that holds an overlapped primitive is
    // fine: within a batch, primitives are drawn in the order they were added.
    std::vector<int>& ofKind = batchesOfKind[kind];
    const auto found = std::lower_bound(ofKind.begin(), ofKind.end(), earliest);
    int chosen;
    if (found != ofKind.end()) {
        chosen = *found;
    } else {
        chosen = used++;
        if (batches.size() < static_cast<size_t>(used))
            batches.emplace_back();
        Batch& b = batch(chosen);
        b.kind = kind;
        b.firsts.clear();
        b.counts.clear();
        b.vertices.clear();
        b.colours.clear();
        b.triangles.clear();
        ofKind.push_back(chosen);
    }
    for (int y = cells.y0; y <= cells.y1; ++y)
        for (int x = cells.x0; x <= cells.x1; ++x) {
            int& last = lastBatchOfCell[static_cast<size_t>(y) * cellColumns + x];
            last = std::max(last, chosen);
        }
    return chosen;
}

void BodyBatches::makeCircle(float px, float py, float pz, float radius, int step)
{
    // The vertices as the per-body drawing's transform (translate to the
    // centre, scale by the radius, then the projection) leaves them in clip
    // coordinates, operation for operation in float, so that both rasterise
    // the same. This file is built without contracting a * b + c.
    const float* p = projection;
    const float m00 = p[0] * radius, m11 = p[5] * radius, m22 = p[10] * radius;
    const float sx = p[0] * px, sy = p[5] * py, sz = p[10] * pz;
    const float m03 = sx + p[12], m13 = sy + p[13], m23 = sz + p[14];
    circle.resize(static_cast<size_t>(BodyStyle::circleVertexCount(step)) * 3);
    for (size_t i = 0; i < circle.size(); i += 3) {
        const float* u = &unitCircle[i * static_cast<size_t>(step)];
        const float ux = u[0] * m00, uy = u[1] * m11, uz = u[2] * m22;
        circle[i] = ux + m03;
        circle[i + 1] = uy + m13;
        circle[i + 2] = uz + m23;
    }
}

void BodyBatches::addCircle(int batchIndex, const float rgba[4])
{
    Batch& to = batch(batchIndex);
    const int count = static_cast<int>(circle.size() / 3);
    to.firsts.push_back(static_cast<int>(to.vertices.size() / 3));
    to.counts.push_back(count);
    const unsigned first = static_cast<unsigned>(to.vertices.size() / 3);
    to.vertices.insert(to.vertices.end(), circle.begin(), circle.end());
    for (int i = 0; i < count; ++i)
        to.colours.insert(to.colours.end(), rgba, rgba + 4);
    if (to.kind == Disc) {
        std::vector<unsigned>& corners = trianglesOfPolygon[static_cast<size_t>(count)];
        if (corners.empty())
            corners = convexPolygonTriangles(count);
        for (unsigned corner : corners)
            to.triangles.push_back(first + corner);
    }
}

bool BodyBatches::layOutLabel(const char* name, float x, float y, float z)
{
    return name[0] != '\0' && rasterPosition(x, y, z) && layOutLabelAt(name);
}

bool BodyBatches::rasterPosition(float x, float y, float z)
{
    // The raster position as GL computes it, validity included: a label whose
    // anchor is off the view is not drawn at all.
    glRasterPos3f(x, y, z);
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid)
        return false;
    GLfloat raster[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    rasterX = raster[0];
    rasterY = raster[1];
    return true;
}

bool BodyBatches::layOutLabelAt(const char* name)
{
    const float raster[2] = {rasterX, rasterY};
    // Where glBitmap would put each glyph, rounded as glBitmap rounds it.
    LabelAtlas::Label& label = atlas.label(name);
    laidOut = &label;
    std::vector<LabelAtlas::Piece>& pieces = labelPieces;
    pieces.clear();
    double x0 = raster[0], x1 = raster[0], y0 = raster[1], y1 = raster[1];
    float pen = raster[0];
    for (const BitmapFont::Glyph* g : label.glyphs) {
        if (g->width > 0 && g->height > 0) {
            const float gx = std::floor(pen + kBitmapEpsilon - g->xorig);
            const float gy = std::floor(raster[1] + kBitmapEpsilon - g->yorig);
            pieces.push_back({g, static_cast<int>(gx), static_cast<int>(gy)});
            x0 = std::min<double>(x0, gx);
            y0 = std::min<double>(y0, gy);
            x1 = std::max<double>(x1, gx + g->width);
            y1 = std::max<double>(y1, gy + g->height);
        }
        pen += g->advance;
    }
    labelX0 = x0;
    labelY0 = y0;
    labelX1 = x1;
    labelY1 = y1;
    return !pieces.empty();
}

int BodyBatches::addLabel(int after)
{
    const std::vector<LabelAtlas::Piece>& pieces = labelPieces;
    LabelAtlas::Label& label = *laidOut;

    // One quad for the whole label when it has its picture, else one per glyph.
    std::vector<float>& quads = labelQuads;
    quads.clear();
    auto addQuad = [&quads](float x, float y, const LabelAtlas::Place& at) {
        const float s0 = static_cast<float>(at.x), t0 = static_cast<float>(at.y);
        const float w = static_cast<float>(at.width), h = static_cast<float>(at.height);
        quads.insert(quads.end(), {x, y, s0, t0, x + w, y, s0 + w, t0, x + w, y + h, s0 + w, t0 + h, x, y + h, s0, t0 + h});
    };
    const LabelAtlas::Picture shown = atlas.picture(label, pieces);
    if (shown.how == LabelAtlas::Picture::Whole) {
        addQuad(static_cast<float>(shown.x), static_cast<float>(shown.y), shown.at);
    } else if (shown.how == LabelAtlas::Picture::Pieces) {
        for (const LabelAtlas::Piece& p : pieces) {
            const LabelAtlas::Place at = atlas.place(*p.glyph);
            if (at.width > 0)
                addQuad(static_cast<float>(p.x), static_cast<float>(p.y), at);
        }
    }
    if (quads.empty())
        return after;
    if (many) {
        lateLabels.insert(lateLabels.end(), quads.begin(), quads.end());
        return after;
    }
    const int chosen = schedule(Label, cellsOfPixels(labelX0 - 1, labelY0 - 1, labelX1 + 1, labelY1 + 1), after);
    std::vector<float>& v = batch(chosen).vertices;
    v.insert(v.end(), quads.begin(), quads.end());
    return chosen;
}

namespace {

std::uint64_t nameHash(const char* name)
{
    std::uint64_t h = 14695981039346656037ull;
    for (; *name; ++name)
        h = (h ^ static_cast<unsigned char>(*name)) * 1099511628211ull;
    return h;
}

} // namespace

bool BodyBatches::surelyNoRoom(const Body& body, double x, double y, std::size_t index) const
{
    if (index >= labelBoxes.size())
        return false;
    const KnownLabelBox& known = labelBoxes[index];
    if (known.id != body.id || known.name != nameHash(body.name))
        return false;
    // glBitmap's rounding moves the box by less than a pixel from one anchor
    // to another, and GL's raster position lies within a small fraction of a
    // pixel of (x, y): inset by more than both, the box lies within the label's.
    const double inset = 2;
    const double x0 = x + known.x0 + inset, x1 = x + known.x1 - inset;
    const double y0 = y + known.y0 + inset, y1 = y + known.y1 - inset;
    return x0 <= x1 && y0 <= y1 && !room.freeIn(x0, y0, x1, y1);
}

void BodyBatches::addLabelWhereRoom(const Body& body, const Vector& p, double x, double y, bool always,
                                    std::size_t index)
{
    const float px = static_cast<float>(p.x), py = static_cast<float>(p.y), pz = static_cast<float>(p.z);
    if (always) {
        if (!layOutLabel(body.name, px, py, pz))
            return;
        room.takeAnyway(labelX0, labelY0, labelX1, labelY1);
    } else {
        // Most labels of a crowded view are refused here, before GL is asked anything.
        if (!room.freeAt(x, y) || surelyNoRoom(body, x, y, index))
            return;
        if (!layOutLabel(body.name, px, py, pz))
            return;
        if (index < labelBoxes.size())
            labelBoxes[index] = KnownLabelBox{body.id, nameHash(body.name), static_cast<float>(labelX0 - rasterX),
                                              static_cast<float>(labelY0 - rasterY), static_cast<float>(labelX1 - rasterX),
                                              static_cast<float>(labelY1 - rasterY)};
        if (!room.take(labelX0, labelY0, labelX1, labelY1))
            return;
    }
    addLabel(-1);
    labelledIds.push_back(body.id);
}

bool BodyBatches::labelShown(int id) const
{
    return std::binary_search(labelledIds.begin(), labelledIds.end(), id);
}

void BodyBatches::build(const LinkedList& bodies, const View& frameView)
{
    view = frameView;
    atlas.startFrame();
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    pixelsPerUnitX = view.pixelWidth / (static_cast<double>(view.right) - view.left);
    pixelsPerUnitY = view.pixelHeight / (static_cast<double>(view.top) - view.bottom);
    used = 0;
    for (std::vector<int>& list : batchesOfKind)
        list.clear();
    cellColumns = std::max(1, (view.pixelWidth + kCellPixels - 1) / kCellPixels);
    cellRows = std::max(1, (view.pixelHeight + kCellPixels - 1) / kCellPixels);
    lastBatchOfCell.assign(static_cast<size_t>(cellColumns) * cellRows, -1);
    const Cells everywhere{0, 0, cellColumns - 1, cellRows - 1};

    const int bodyCount = bodies.getElements();
    many = bodyCount > BodyStyle::kFewBodies;
    lateLabels.clear();
    labelledIds.clear();
    if (many) {
        room.start(view.pixelWidth, view.pixelHeight);
        // The selected body's label first, so that no other takes its place.
        for (const ListNode* node = bodies.getHead(); node; node = node->next) {
            const Body* body = bodyOf(node);
            if (body->id == view.selectedId && BodyStyle::draws(*body, Label, view.selectedId, view.labels)) {
                const Vector p = view.toPlane.apply(body->position);
                addLabelWhereRoom(*body, p, (p.x - view.left) * pixelsPerUnitX, (p.y - view.bottom) * pixelsPerUnitY, true, 0);
                break;
            }
        }
    }
    const double pixelsPerUnit = std::abs(pixelsPerUnitY);
    if (many)
        labelBoxes.resize(static_cast<std::size_t>(bodyCount));
    else
        labelBoxes = {};

    std::size_t index = 0;
    for (const ListNode* node = bodies.getHead(); node; node = node->next, ++index) {
        const Body* body = bodyOf(node);
        const DrawnBody drawn = drawnBody(*body, view.toPlane, view.motion);
        const Vector& p = drawn.position;
        const float px = static_cast<float>(p.x), py = static_cast<float>(p.y), pz = static_cast<float>(p.z);
        float rgba[4];
        // Each primitive also follows the body's own previous one.
        int last = -1;

        bool asPoint = false;
        double sx = 0, sy = 0;
        if (many) {
            sx = (p.x - view.left) * pixelsPerUnitX;
            sy = (p.y - view.bottom) * pixelsPerUnitY;
            const double radiusPixels = body->radius * pixelsPerUnit;
            // A body wholly off the view shows nothing (its label's anchor is off too).
            const double reach = std::max(0.0, radiusPixels) + kMarginPixels;
            const bool selected = body->id == view.selectedId;
            if (!selected && !body->drawVector
                && (sx + reach < 0 || sy + reach < 0 || sx - reach > view.pixelWidth || sy - reach > view.pixelHeight))
                continue;
            asPoint = BodyStyle::drawsAsPoint(*body, radiusPixels, bodyCount, view.selectedId);
        }

        if (BodyStyle::draws(*body, Disc, view.selectedId, view.labels, asPoint)) {
            const float radius = static_cast<float>(body->radius);
            const int step = view.fullCircles ? 1 : BodyStyle::discStep(body->radius, view.bottom, view.top, view.pixelHeight);
            makeCircle(px, py, pz, radius, step);
            const Cells disc = cellsOfWorld(px - radius, py - radius, px + radius, py + radius, kMarginPixels);
            for (const Kind kind : {Disc, Outline}) {
                last = schedule(kind, disc, last);
                BodyStyle::colour(*body, kind, rgba);
                addCircle(last, rgba);
            }
        }

        const Kind centre = asPoint ? Point : Dot;
        last = schedule(centre, cellsOfWorld(px, py, px, py, asPoint ? 1 : kMarginPixels), last);
        BodyStyle::colour(*body, centre, rgba);
        batch(last).vertices.insert(batch(last).vertices.end(), {px, py, pz});
        batch(last).colours.insert(batch(last).colours.end(), rgba, rgba + 4);

        if (BodyStyle::draws(*body, Velocity, view.selectedId)) {
            const Vector ends[2] = {drawn.velocityEnd, drawn.accelerationEnd};
            for (int i = 0; i < 2; ++i) {
                const Kind kind = i == 0 ? Velocity : Acceleration;
                const float ex = static_cast<float>(ends[i].x), ey = static_cast<float>(ends[i].y);
                const float ez = static_cast<float>(ends[i].z);
                last = schedule(kind, cellsOfWorld(px, py, ex, ey, kMarginPixels), last);
                BodyStyle::colour(*body, kind, rgba);
                batch(last).vertices.insert(batch(last).vertices.end(), {px, py, pz, ex, ey, ez});
                for (int end = 0; end < 2; ++end)
                    batch(last).colours.insert(batch(last).colours.end(), rgba, rgba + 4);
            }
        }

        if (BodyStyle::draws(*body, CrossHair, view.selectedId)) {
            last = schedule(CrossHair, everywhere, last);
            BodyStyle::colour(*body, CrossHair, rgba);
            batch(last).vertices.insert(batch(last).vertices.end(),
                                        {view.left, py, 0, view.right, py, 0, px, view.bottom, 0, px, view.top, 0});
            for (int end = 0; end < 4; ++end)
                batch(last).colours.insert(batch(last).colours.end(), rgba, rgba + 4);
        }

        if (!BodyStyle::draws(*body, Label, view.selectedId, view.labels))
            continue;
        if (!many) {
            if (layOutLabel(body->name, px, py, pz))
                addLabel(last);
        } else if (body->id != view.selectedId) {
            addLabelWhereRoom(*body, p, sx, sy, false, index);
        }
    }

    if (!lateLabels.empty()) {
        const int chosen = schedule(Label, Cells{}, used - 1);
        batch(chosen).vertices.swap(lateLabels);
    }
    std::sort(labelledIds.begin(), labelledIds.end());
}

void BodyBatches::drawCircles(const Batch& b)
{
    // The vertices are already in clip coordinates.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glVertexPointer(3, GL_FLOAT, 0, b.vertices.data());
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, b.colours.data());
    BodyStyle::begin(b.kind);
    if (b.kind == Disc)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.triangles.size()), GL_UNSIGNED_INT, b.triangles.data());
    else
        glMultiDrawArrays(GL_LINE_STRIP, b.firsts.data(), b.counts.data(), static_cast<GLsizei>(b.firsts.size()));
    BodyStyle::end(b.kind);
    glDisableClientState(GL_COLOR_ARRAY);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void BodyBatches::drawLines(const Batch& b)
{
    glVertexPointer(3, GL_FLOAT, 0, b.vertices.data());
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, b.colours.data());
    BodyStyle::begin(b.kind);
    glDrawArrays(b.kind == Dot || b.kind == Point ? GL_POINTS : GL_LINES, 0, static_cast<GLsizei>(b.vertices.size() / 3));
    BodyStyle::end(b.kind);
    glDisableClientState(GL_COLOR_ARRAY);
}

void BodyBatches::drawLabels(const Batch& b)
{
    // Quads in window pixels, texels counted in the atlas.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, view.pixelWidth, 0, view.pixelHeight, -1, 1);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glScalef(1.0f / atlas.width(), 1.0f / atlas.height(), 1);
    glMatrixMode(GL_MODELVIEW);

    glEnable(GL_TEXTURE_2D);
    atlas.bind();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Only the glyphs' own texels paint, opaque, as glBitmap's set bits do;
    // a write without blending is the same pixel and costs software GL less.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    const GLboolean blending = glIsEnabled(GL_BLEND);
    glDisable(GL_BLEND);
    glColor4f(0, 0, 0, 1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), b.vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), b.vertices.data() + 2);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(b.vertices.size() / 4));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_ALPHA_TEST);
    if (blending)
        glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);

    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void BodyBatches::drawOfItsKind(const Batch& b)
{
    if (b.kind == Disc || b.kind == Outline)
        drawCircles(b);
    else if (b.kind == Label)
        drawLabels(b);
    else
        drawLines(b);
}

void BodyBatches::drawBatch(const Batch& b)
{
    const ClientArrays arrays;
    glEnableClientState(GL_VERTEX_ARRAY);
    drawOfItsKind(b);
}

void BodyBatches::draw(unsigned kinds)
{
    if (used == 0)
        return;
    const ClientArrays arrays;
    glEnableClientState(GL_VERTEX_ARRAY);
    // Each primitive has one colour at all its vertices, so flat shading gives
    // the same pixels and spares software GL the colour's interpolation.
    glShadeModel(GL_FLAT);
    for (int i = 0; i < used; ++i) {
        const Batch& b = batch(i);
        if ((kinds & (1u << b.kind)) != 0)
            drawOfItsKind(b);
    }
    // Colour arrays leave the current colour undefined; the last body's label was black.
    glColor4f(0, 0, 0, 1);
    glShadeModel(GL_SMOOTH);
}
