#pragma once

#include "BodyStyle.h"
#include "LabelAtlas.h"
#include "LabelRoom.h"
#include "ViewFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class LinkedList;
class Vector;

/// Everything the bodies put on screen in a frame (discs, outlines, centre
/// dots, velocity and acceleration lines, the cross-hair of the selected body
/// and the labels), gathered into a few batches of one kind each, so that a
/// thousand bodies cost a handful of draw calls instead of thousands.
///
/// The picture stays that of drawing body after body: a primitive joins the
/// earliest batch of its kind that comes after every batch holding an earlier
/// primitive it may overlap (judged on a grid of screen cells, with margins for
/// antialiasing and line widths). Bodies apart share batches; a pile of
/// overlapping bodies gets as many batches as its order needs.
///
/// A world of more than BodyStyle::kFewBodies bodies is drawn in less detail:
/// bodies off the view are left out, bodies under a pixel are points, and
/// labels show only where no other label lies (the selected body's always),
/// all of them above the bodies.
class BodyBatches {
public:
    /// A batch holds one part of the body style.
    using Kind = BodyStyle::Part;
    static constexpr Kind Disc = BodyStyle::Disc, Outline = BodyStyle::Outline, Dot = BodyStyle::Dot,
                          Point = BodyStyle::Point,
                          Velocity = BodyStyle::Velocity, Acceleration = BodyStyle::Acceleration,
                          CrossHair = BodyStyle::CrossHair, Label = BodyStyle::Label;
    static constexpr int KindCount = BodyStyle::PartCount;
    /// All kinds; draw() takes a set of them so passes can be timed apart.
    static constexpr unsigned kAllKinds = (1u << KindCount) - 1;
    static constexpr unsigned kLabelKinds = 1u << Label;

    /// The frame's view as the projection holds it.
    struct View {
        float left = 0, right = 0, bottom = 0, top = 0;
        /// The viewport in device pixels.
        int pixelWidth = 0, pixelHeight = 0;
        int selectedId = 0;
        BodyStyle::Labels labels = BodyStyle::Labels::All;
        /// Every disc through all 361 vertices, whatever its size.
        bool fullCircles = false;
        /// Where the view's frame draws the world now, and how the frame
        /// moves: velocities are drawn relative to it.
        PlaneMap toPlane;
        FrameMotion motion;
    };

    /// `unitCircle` holds the disc's 361 vertices (x, y, z each); a disc uses
    /// every BodyStyle::discStep-th of them.
    BodyBatches(const BitmapFont& font, const std::vector<float>& unitCircle) : atlas(font), unitCircle(unitCircle) {}

    /// Gathers the bodies of `bodies`, head to tail. Needs the frame's
    /// projection current and an identity model-view matrix: label positions
    /// are the raster positions GL itself computes.
    void build(const LinkedList& bodies, const View& view);
    /// Draws the batches of the kinds in `kinds`, in order. Leaves line width
    /// 1, stippling off, line smoothing on and the current colour black.
    void draw(unsigned kinds = kAllKinds);
    /// Frees the GL objects; call with the context current.
    /// Labels are cut from `font` from now on (the view's pixel ratio chooses it).
    void useFont(const BitmapFont& font)
    {
        // The boxes the labels took were of the other font's glyphs.
        if (&font != labelsFont)
            labelBoxes.clear();
        labelsFont = &font;
        atlas.useFont(font);
    }
    void releaseGL() { atlas.release(); }
    /// Forgets the GL objects of a context that no longer exists.
    void forgetGL() { atlas.forget(); }

    int batchCount() const { return used; }
    /// Whether the last build drew fewer details than every part of every
    /// body (a world of many bodies).
    bool lessDetail() const { return many; }
    /// Whether the last build, in less detail, showed the label of body `id`.
    bool labelShown(int id) const;

    struct Batch {
        Kind kind = Disc;
        /// Discs and outlines: each circle's range of `vertices`.
        std::vector<int> firsts;
        std::vector<int> counts;
        /// x, y, z per vertex (discs and outlines: in clip coordinates; labels:
        /// window x, y and atlas s, t). Each batch has its own arrays, so a draw
        /// hands GL only the vertices it uses.
        std::vector<float> vertices;
        /// r, g, b, a per vertex (not for labels, which are black).
        std::vector<float> colours;
        /// Discs: the corners of the triangles that fill them, three per triangle.
        std::vector<unsigned> triangles;
    };
    /// The frame's batches in drawing order (for benchmarks that time the same
    /// primitives submitted otherwise).
    const Batch& batchAt(int index) const { return batches[static_cast<size_t>(index)]; }
    /// Draws `batch` (of the last build's view) as draw() draws a batch of its
    /// kind, so a benchmark that gathers batches differently draws them with
    /// the frame's own state.
    void drawBatch(const Batch& batch);

    LabelAtlas atlas;

private:
    /// A screen rectangle in cells, inclusive; empty when x0 > x1.
    struct Cells {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };

    Cells cellsOfPixels(double x0, double y0, double x1, double y1) const;
    Cells cellsOfWorld(double x0, double y0, double x1, double y1, double marginPixels) const;
    /// Chooses the batch of `kind` for a primitive covering `cells` that must
    /// follow batch `after` (-1 for none), and marks the cells as covered by it.
    int schedule(Kind kind, const Cells& cells, int after);
    Batch& batch(int index) { return batches[static_cast<size_t>(index)]; }
    /// Puts the circle of a body into `circle` (clip coordinates), through
    /// every `step`-th vertex of the unit circle.
    void makeCircle(float px, float py, float pz, float radius, int step);
    void addCircle(int batchIndex, const float rgba[4]);
    /// Lays out the label of `name` anchored at (x, y, z) into labelPieces
    /// and its pixel box; false when it shows nothing.
    bool layOutLabel(const char* name, float x, float y, float z);
    /// GL's raster position for (x, y, z) into rasterX, rasterY; false when
    /// it is off the view.
    bool rasterPosition(float x, float y, float z);
    /// Lays out the label of `name` at the raster position last found.
    bool layOutLabelAt(const char* name);
    /// Adds the label laid out last after batch `after`, or into `lateLabels`
    /// in less detail; returns its batch (`after` when late).
    int addLabel(int after);
    /// The label of `body`, the `index`-th of the list, drawn at `p` (pixel
    /// x, y of the view), in less detail: where there is room, or always.
    void addLabelWhereRoom(const Body& body, const Vector& p, double x, double y, bool always, std::size_t index);
    /// Whether the label of `body` surely finds no room anchored at pixel
    /// (x, y): judged from its box when it was last laid out, without asking
    /// GL or the atlas.
    bool surelyNoRoom(const Body& body, double x, double y, std::size_t index) const;

    void drawCircles(const Batch& b);
    void drawLines(const Batch& b);
    void drawLabels(const Batch& b);
    /// One batch with the vertex array enabled.
    void drawOfItsKind(const Batch& b);

    const std::vector<float>& unitCircle;
    View view;
    /// Projection terms of the frame (glOrtho's matrix as GL stores it).
    float projection[16] = {};
    double pixelsPerUnitX = 0, pixelsPerUnitY = 0;

    std::vector<Batch> batches;
    int used = 0;
    /// Per kind, its batches in drawing order.
    std::vector<int> batchesOfKind[KindCount];
    int cellColumns = 0, cellRows = 0;
    /// Per cell, the last batch that covers it, -1 for none.
    std::vector<int> lastBatchOfCell;

    /// The current body's circle in clip coordinates.
    std::vector<float> circle;
    /// Per vertex count of a circle (up to 361), the triangles that fill it,
    /// made when first needed.
    std::vector<unsigned> trianglesOfPolygon[362];
    /// One label's glyphs and quads before its batch is known.
    std::vector<LabelAtlas::Piece> labelPieces;
    std::vector<float> labelQuads;
    /// The label laid out last and its box, in pixels.
    LabelAtlas::Label* laidOut = nullptr;
    double labelX0 = 0, labelY0 = 0, labelX1 = 0, labelY1 = 0;

    /// Less detail: the frame's labels, drawn last in one batch, the room they
    /// take, and the ids of the bodies they name (sorted).
    bool many = false;
    LabelRoom room;
    std::vector<float> lateLabels;
    std::vector<int> labelledIds;
    /// Less detail: per body, by its place in the list, the box of its label
    /// from the anchor when it was last laid out. Most labels of a crowded
    /// view find no room; this refuses them before the atlas is asked.
    struct KnownLabelBox {
        int id = 0;
        std::uint64_t name = 0;
        float x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };
    std::vector<KnownLabelBox> labelBoxes;
    const BitmapFont* labelsFont = nullptr;
    float rasterX = 0, rasterY = 0;
};
