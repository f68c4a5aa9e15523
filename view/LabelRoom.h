#pragma once

#include <vector>

/// The screen room the labels of a frame take, in cells of a few pixels: in a
/// world of many bodies a label shows only where no label shown before it
/// lies, so names stay readable instead of running into a black smear.
class LabelRoom {
public:
    /// Side of a cell in device pixels; labels keep at least this apart.
    static constexpr int kCellPixels = 4;

    /// An empty room for a viewport of `pixelWidth` x `pixelHeight`.
    void start(int pixelWidth, int pixelHeight);
    /// Whether the cell holding pixel (x, y) is free (off the view: taken).
    bool freeAt(double x, double y) const;
    /// Whether no cell of the pixels x0..x1, y0..y1 (inclusive) is taken.
    bool freeIn(double x0, double y0, double x1, double y1) const { return isFree(cellsOf(x0, y0, x1, y1)); }
    /// Takes the cells of the pixels x0..x1, y0..y1 (inclusive) if none of
    /// them is taken; true when it did.
    bool take(double x0, double y0, double x1, double y1);
    /// Takes them whatever lies there (the selected body's label).
    void takeAnyway(double x0, double y0, double x1, double y1);

private:
    struct Span {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };
    Span cellsOf(double x0, double y0, double x1, double y1) const;
    bool isFree(const Span& s) const;
    void mark(const Span& s);

    int columns = 0, rows = 0;
    std::vector<unsigned char> taken;
};
