#pragma once

#include <functional>
#include <vector>

/// The dotted grid kept as a picture between frames. Stippling breaks every
/// grid line into one piece per dot, which costs software OpenGL several
/// milliseconds a frame; while the view stays where it is (the camera fixed, the
/// window the same size) the frame's grid, drawn on the cleared frame, is
/// copied into a texture once and later frames copy it back, pixel for pixel,
/// in strips along the lines. A view that moves draws its grid directly, so a
/// tracking camera pays nothing extra. The grid must be the first thing drawn
/// on a cleared frame. Lives in one GL context: draw() and release() need it
/// current.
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

    /// Draws the grid of `key`, whose vertical lines stand at `xs` and
    /// horizontal ones at `ys` (world units): from the picture when it shows
    /// this grid, else by `drawLines`, which draws the stippled lines in the
    /// current projection and viewport. The second frame in a row with the
    /// same key draws its lines and keeps them as the picture.
    void draw(const Key& key, const std::vector<float>& xs, const std::vector<float>& ys,
              const std::function<void()>& drawLines);
    /// Deletes the picture; call with its context current.
    void release();
    /// Drops the picture without a GL call, for a context that is gone (its
    /// objects went with it).
    void forget();
    /// Whether the last draw() copied the picture (for tests and benchmarks).
    bool lastDrawnFromPicture() const { return fromPicture; }

private:
    /// Draws the lines and keeps them; false when the framebuffer cannot be copied.
    bool makePicture(const std::function<void()>& drawLines);
    void copyPicture(const std::vector<float>& xs, const std::vector<float>& ys);

    unsigned int texture = 0;
    int textureWidth = 0, textureHeight = 0;
    Key shown, previous;
    bool hasPicture = false, hasPrevious = false, fromPicture = false;
    /// Window x, y and texture s, t per vertex of the strips copied.
    std::vector<float> strips;
};
