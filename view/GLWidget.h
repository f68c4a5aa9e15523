#pragma once

#include <QImage>
#include <QWidget>
#include <QPoint>
#include <QTimer>

#include "BodyBatches.h"
#include "GridPicture.h"
#include "FrameRate.h"
#include "FrameView.h"
#include "FuturePathsLayer.h"
#include "LagrangeMarks.h"
#include "OrbitLayer.h"
#include "SceneFingerprint.h"
#include "TraceBatch.h"
#include "Vector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class SceneWindow;
class World;
class Body;
class QOpenGLFramebufferObject;
class SceneSurface;

/// The OpenGL scene view: draws the World of its window (a SceneWindow) (grid, traces, bodies)
/// and follows the tracking mode. Its timer looks about 30 times a second
/// whether the picture changed, and draws only then. A press selects the body
/// under the pointer, a left drag pans, a Shift drag zooms, and the context
/// menu creates a body at the pointer or deletes the one under it.
///
/// The frames are drawn in a native OpenGL window (SceneSurface) that fills the
/// widget, so that a frame is shown without composing the whole main window;
/// the members below offer what QOpenGLWidget would.
class GLWidget : public QWidget {
    Q_OBJECT

public:
    explicit GLWidget(QWidget* parent);
    ~GLWidget() override;

    /// The only road to the World; call once, right after construction.
    void setParentWindow(SceneWindow* window);
    /// The World of the window, null before setParentWindow or while it has none.
    World* shownWorld() const;
    /// Viewport and projection from the World's view settings for w x h pixels.
    void setupViewport(int w, int h);
    /// Draws the whole scene into the current context; `mode` is GL_RENDER or
    /// GL_SELECT. In GL_SELECT every body's primitives follow glLoadName(id).
    void renderScene(unsigned long mode);

    /// The scene's passes, in drawing order; renderScene calls them.
    void drawGrid();
    void drawTraces();
    /// Bodies gathered into batches (discs, outlines, dots, vectors, cross-hair, labels).
    void drawBodies();
    /// Bodies drawn one after the other, each with its own calls, as picking
    /// needs them; names each body in GL_SELECT mode.
    void drawBodiesOneByOne(unsigned long mode);
    /// The same; with `inIdColours` every part of the n-th body (from 1) is
    /// drawn opaque in the colour whose red, green and blue bytes spell n.
    void drawBodiesOneByOne(unsigned long mode, bool inIdColours);

    /// Makes the view's GL context current on its window (nothing before the
    /// window exists), and releases it.
    void makeCurrent();
    void doneCurrent();
    /// True once the view's GL context exists.
    bool isValid() const;
    /// The framebuffer the view's frames are drawn into, with its context current.
    unsigned int defaultFramebufferObject() const;
    /// Draws a frame now and returns it; a null image before the window exists.
    QImage grabFramebuffer();
    /// Draws a frame now, when the view is on screen. (Hides QWidget::repaint:
    /// the widget itself is covered by the scene window.)
    void repaint();
    /// Draws a frame when the event loop next gets to it.
    void update();
    /// The native window that shows the frames; its input comes here.
    QWindow* sceneSurface() const;

    /// Selects the body drawn topmost at widget pixel (x, y), or none: sets the
    /// World's selectedId. Picks against the last frame's projection, in the
    /// view's own context; nothing is selected before a first frame.
    void handleSelection(int x, int y);
    /// The id of the body drawn topmost at widget pixel (x, y), 0 for none: the
    /// one whose drawing shows in that pixel of the frame, found by drawing the
    /// bodies again in the current context. The last frame's viewport and
    /// projection must be current.
    int pickBodyAt(int x, int y);

    QTimer redrawTimer;
    SceneWindow* parentWindow = nullptr;
    unsigned int circleList = 0;
    float visibleLeft = 0, visibleRight = 0, visibleBottom = 0, visibleTop = 0;
    float zNear = -1, zFar = 1;
    int viewportWidth = 0, viewportHeight = 0;
    QPoint lastMousePos;
    /// Wheel turn not yet worth a whole notch (touchpads send it in small parts).
    int wheelTurn = 0;
    /// What a left drag does: the Part's pan or zoom; setting the velocity of
    /// the body a Ctrl press found (velocityDragId, which had velocityBeforeDrag);
    /// or nothing, after a Ctrl press that found no body, or after Escape.
    enum class Drag { PanOrZoom, Velocity, Nothing };
    Drag drag = Drag::PanOrZoom;
    int velocityDragId = 0;
    Vector velocityBeforeDrag;
    /// The unit circle's 361 vertices (x, y, z each), as the display list holds them.
    std::vector<float> unitCircle;
    /// The traces gathered for drawing; kept so the array is reused between frames.
    TraceBatch traceBatch;
    /// The bodies of the last frame in batches; kept so the arrays are reused.
    BodyBatches bodyBatches;
    /// Draws GL_RENDER frames body by body too: the same picture, slower; lets
    /// tests and benchmarks compare the two.
    bool drawBodiesOneByOneAlways = false;
    /// Draws every disc through all of the unit circle's vertices, as before
    /// discs followed their size, and the orbit's conic through four times
    /// its chords; lets tests and benchmarks compare the two.
    bool drawFullCircles = false;
    /// Which bodies show their names; the window's View dock chooses.
    BodyStyle::Labels labels = BodyStyle::Labels::All;
    /// The grid kept between frames while the view stands still.
    GridPicture gridPicture;
    /// Frames drawn, and the optional frame-rate print.
    FrameRate frameRate;
    /// The future paths, computed on a thread of their own while the clock
    /// stands; the window says whether they are shown and how far ahead.
    FuturePathsLayer futurePaths;
    /// The selected body's orbit and the areas it sweeps; the window says
    /// whether each is shown.
    OrbitLayer orbits;
    /// The frame of reference the view draws from (the World's frame), as the
    /// last frame drawn found it; picking and the mouse go by it.
    FrameView frame;
    /// The Lagrange points of the rotating frame's pair.
    LagrangeMarks lagrangeMarks;

signals:
    /// A velocity drag in a moving frame began (what the dragged velocity is
    /// relative to), or ended (an empty text).
    void velocityDragNote(const QString& text);
protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// Zooms in steps of Zoom In / Zoom Out about the point under the pointer.
    void wheelEvent(QWheelEvent* event) override;
    /// Escape during a velocity drag, wherever the keyboard focus is.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// The GL hooks, called with the context current.
    virtual void initializeGL();
    virtual void resizeGL(int w, int h);
    virtual void paintGL();

private slots:
    void animate();

private:
    friend class SceneSurface;
    SceneSurface* surface = nullptr;
    /// Holds sceneWindow among the widgets.
    QWidget* sceneContainer = nullptr;

    /// Draws the frame of the World as it is; false when there is nothing to
    /// draw (no world, no area).
    bool drawFrame();
    /// paintGL for the window system's own requests (exposed, resized).
    void paintUncovered();
    /// What the frame on screen shows, for animate() to tell whether to draw.
    std::uint64_t currentFingerprint();
    /// The same from the world's own fingerprint.
    std::uint64_t frameFingerprint(std::uint64_t worldFingerprint) const;
    SceneFingerprint sceneWatch;
    /// The world's fingerprint and the clock when the orbit's watch last followed.
    std::uint64_t orbitsFollowed = 0;
    bool orbitsFollowedRunning = false;

    /// The pixel columns and rows of the grid's lines in the last frame.
    std::vector<int> gridColumns, gridRows;
    /// Where picks draw; made at the first pick in a context, of the frame's size.
    std::unique_ptr<QOpenGLFramebufferObject> pickTarget;
    /// While a pick draws: the device pixels it reads, so that in a world of
    /// many bodies only those that may reach them are drawn.
    std::optional<BodyStyle::PixelBox> pickArea;
    std::uint64_t shownFingerprint = 0;
    bool frameShown = false;
    void endVelocityDrag();
};

/// What a velocity dragged in the frame of `bodies` is relative to, for the status bar.
QString velocityDragNoteFor(const World& world, const FrameBodies& bodies);

/// Draws a NUL-terminated string in bitmap text at a raster position, in the current colour.
void renderBitmapString(float x, float y, float z, char* text, const BitmapFont& font = labelFont());
