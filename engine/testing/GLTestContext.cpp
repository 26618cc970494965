#include "GLTestContext.h"

#include <GL/glew.h>
#include <GL/glx.h>

namespace ZELK {
namespace testing {

namespace {
// One connection for the whole run: closing the display unloads the driver, which would leave its
// allocations without names for the leak checker and makes later contexts fail.
Display* sharedDisplay()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}
} // namespace

GLTestContext::GLTestContext(int width, int height)
{
    display_ = sharedDisplay();
    if (!display_)
        return;
    const int attributes[] = {GLX_DRAWABLE_TYPE,
                              GLX_PBUFFER_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_ALPHA_SIZE,
                              8,
                              GLX_DEPTH_SIZE,
                              24,
                              GLX_STENCIL_SIZE,
                              8,
                              None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display_, DefaultScreen(display_), attributes, &count);
    if (!configs || count == 0) {
        if (configs)
            XFree(configs);
        return;
    }
    const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, width, GLX_PBUFFER_HEIGHT, height, None};
    pbuffer_ = glXCreatePbuffer(display_, configs[0], pbufferAttributes);
    context_ = glXCreateNewContext(display_, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XFree(configs);
    if (!context_ || !glXMakeContextCurrent(display_, pbuffer_, pbuffer_, context_)) {
        if (context_)
            glXDestroyContext(display_, context_);
        context_ = nullptr;
        return;
    }
    // Frame buffer objects are core since OpenGL 3.0; the entry points come through GLEW.
    if (glewInit() != GLEW_OK || !GLEW_VERSION_3_0) {
        glXMakeContextCurrent(display_, None, None, nullptr);
        glXDestroyContext(display_, context_);
        context_ = nullptr;
        return;
    }
    glGenRenderbuffers(2, renderBuffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderBuffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              renderBuffers_[1]);
    glViewport(0, 0, width, height);
}

GLTestContext::~GLTestContext()
{
    if (!display_)
        return;
    if (context_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &frameBuffer_);
        glDeleteRenderbuffers(2, renderBuffers_);
        glXMakeContextCurrent(display_, None, None, nullptr);
        glXDestroyContext(display_, context_);
    }
    if (pbuffer_)
        glXDestroyPbuffer(display_, pbuffer_);
}

} // namespace testing
} // namespace ZELK
