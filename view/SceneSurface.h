#pragma once

#include <QOpenGLWindow>

class GLWidget;

/// The native OpenGL window that shows a GLWidget's frames. Drawn straight
/// into its own window and swapped, a frame costs no composition with the
/// raster widgets around it (which a QOpenGLWidget pays on every frame for the
/// whole top-level window). Its GL hooks and its input go to the GLWidget; it
/// never takes the keyboard focus, so the window's shortcuts keep working.
class SceneSurface : public QOpenGLWindow {
public:
    explicit SceneSurface(GLWidget* view);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    bool event(QEvent* event) override;

private:
    GLWidget* view;
};
