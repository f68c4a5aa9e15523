#pragma once

class World;

/// What the scene view needs of the window it sits in: the world it shows,
/// whether the clock runs, and the requests its mouse makes. The main window
/// implements it; a test implements it without any window of the program.
class SceneWindow {
public:
    /// The world to draw and to edit with the mouse; null while there is none.
    virtual World* sceneWorld() const = 0;
    /// True while the simulation clock runs; the context menu's commands wait.
    virtual bool clockRunning() const = 0;

    /// Shows the world's current state in the control panel.
    virtual void s_updatecontrols() = 0;
    /// Creates a default body and leaves it selected, for the view to place.
    virtual void s_newbody() = 0;
    /// The body s_newbody created has been placed where the view's menu was
    /// opened: that placing is part of creating it.
    virtual void s_placednewbody() {}
    /// Deletes the selected body and leaves nothing selected.
    virtual void s_deletebody() = 0;
    /// Puts the selected body on the circular orbit about the body that pulls
    /// it hardest (CircularOrbit.h), when there is one; the document changes.
    virtual void s_circularorbit() = 0;
    /// Asks for an orbit of the selected body about that same body by its
    /// numbers (eccentricity, apsis, direction) and puts it there.
    virtual void s_orbitaround() {}
    /// A Ctrl drag has set the selected body's velocity: the document changes.
    virtual void s_draggedvelocity() = 0;

protected:
    // Never deleted through this interface.
    ~SceneWindow() = default;
};
