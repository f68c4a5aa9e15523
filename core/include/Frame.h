#pragma once

/// The frame of reference the view draws from. Only a way of drawing: the
/// world, its updates and its numbers stay in the fixed frame.
enum class Frame {
    Fixed,
    /// Origin on the selected body, axes parallel to the fixed ones.
    Centred,
    /// Origin on the centre of mass of the selected body and its primary
    /// (orbitPrimary), the x axis along the line from the primary to the body.
    Rotating,
};
