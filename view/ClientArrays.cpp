/*
 * Keeps the client state on GL's own stack and the buffer's name in the object, so nested scopes
 * must close in reverse order.
 */
#include "ClientArrays.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

ClientArrays::ClientArrays()
{
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    arrayBuffer = bound;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
}

ClientArrays::~ClientArrays()
{
    glPopClientAttrib();
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
}
