#pragma once

#include <vector>

/// The dotted grid: every other pixel along each line, drawn as points at
/// pixel centres in the line's pixel column or row. Stippled GL lines dotted
/// it before, but software OpenGL cuts a stippled line into one piece per dot
/// whose ends fall on pixel corners when the line runs through pixel centres,
/// and there it lost and doubled dots in long stretches.
///
/// Drawing every dot costs software OpenGL several milliseconds a frame, so
/// while the view stays where it is (the camera fixed, the window the same
/// size) the frame's grid, drawn on the cleared frame, is copied into a
/// texture once and later frames copy it back, pixel for pixel, along the
/// lines. A view that moves draws its grid directly, so a tracking camera pays
/// nothing extra. The grid must be the first thing drawn on a cleared frame.
/// Lives in one GL context: draw() and release() need it current.
class GridPicture {
public:
    /// What the grid's pixels depend on: the projection's edges, the spacing
    /// and the viewport in device pixels.
    struct Key {
        float left = 0, right = 0, bottom = 0, top = 0;
        double spacing = 0;
        int pixelWidth = 0, pixelHeight = 0;
        bool operator==(const Key& o) const
        {
            return left == o.left && right == o.right && bottom == o.bottom && top == o.top && spacing == o.spacing
                && pixelWidth == o.pixelWidth && pixelHeight == o.pixelHeight;
        }
    };

    /// Draws the grid of `key` whose vertical lines light the pixel `columns`
    /// and horizontal ones the pixel `rows` (from the lower left of the
    /// viewport): from the picture when it shows this grid, else dot by dot.
    /// The second frame in a row with the same key draws its dots and keeps
    /// them as the picture.
    void draw(const Key& key, const std::vector<int>& columns, const std::vector<int>& rows);
    /// Deletes the picture; call with its context current.
    void release();
    /// Drops the picture without a GL call, for a context that is gone (its
    /// objects went with it).
    void forget();
    /// Whether the last draw() copied the picture (for tests and benchmarks).
    bool lastDrawnFromPicture() const { return fromPicture; }

private:
    void drawDots(const std::vector<int>& columns, const std::vector<int>& rows);
    /// Draws the dots and keeps them; false when the framebuffer cannot be copied.
    bool makePicture(const std::vector<int>& columns, const std::vector<int>& rows);
    void copyPicture(const std::vector<int>& columns, const std::vector<int>& rows);

    unsigned int texture = 0;
    int textureWidth = 0, textureHeight = 0;
    Key shown, previous;
    bool hasPicture = false, hasPrevious = false, fromPicture = false;
    /// Window x, y per dot.
    std::vector<float> dots;
    /// Window x, y and texture s, t per vertex of the strips copied.
    std::vector<float> strips;
};
