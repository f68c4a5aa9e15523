#include "GLWidget.h"

GLWidget::GLWidget(QWidget* parent) : QOpenGLWidget(parent) {}

GLWidget::~GLWidget() = default;

void GLWidget::setParentWindow(MainWindow* window)
{
    parentWindow = window;
}

void GLWidget::setupViewport(int, int) {}
void GLWidget::renderScene(unsigned long) {}
void GLWidget::initializeGL() {}
void GLWidget::resizeGL(int, int) {}
void GLWidget::paintGL() {}
void GLWidget::animate() {}

void renderBitmapString(float, float, float, char*) {}
