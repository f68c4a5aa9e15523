#pragma once

#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>

#include "TraceBatch.h"

class MainWindow;

/// The OpenGL scene view: draws the World of its window (grid, traces, bodies)
/// about 30 times a second and follows the tracking mode.
class GLWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    explicit GLWidget(QWidget* parent);
    ~GLWidget() override;

    /// The only road to the World; call once, right after construction.
    void setParentWindow(MainWindow* window);
    /// Viewport and projection from the World's view settings for w x h pixels.
    void setupViewport(int w, int h);
    /// Draws the whole scene into the current context; `mode` is GL_RENDER or GL_SELECT.
    void renderScene(unsigned long mode);

    QTimer redrawTimer;
    MainWindow* parentWindow = nullptr;
    unsigned int circleList = 0;
    float visibleLeft = 0, visibleRight = 0, visibleBottom = 0, visibleTop = 0;
    float zNear = -1, zFar = 1;
    int viewportWidth = 0, viewportHeight = 0;
    QPoint lastMousePos;
    /// The traces gathered for drawing; kept so the array is reused between frames.
    TraceBatch traceBatch;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private slots:
    void animate();
};

/// Draws a NUL-terminated string in bitmap text at a raster position, in the current colour.
void renderBitmapString(float x, float y, float z, char* text);
