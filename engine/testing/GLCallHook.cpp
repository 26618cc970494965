#include "GLCallHook.h"

#include <GL/glew.h>

#include <algorithm>
#include <dlfcn.h>

namespace ZELK {
namespace testing {

namespace {
bool g_recording = false;
std::vector<std::string> g_calls;

// A counting wrapper for one GLEW function pointer.
template <auto Slot> struct GlewHook;
template <typename R, typename... A, R(GLAPIENTRY** Slot)(A...)> struct GlewHook<Slot>
{
    static inline R(GLAPIENTRY* original)(A...) = nullptr;
    static inline const char* name = nullptr;

    static R GLAPIENTRY wrapper(A... args)
    {
        GLCallLog::record(name);
        return original(args...);
    }
    static void install(const char* n)
    {
        name = n;
        if (*Slot != &wrapper) {
            original = *Slot;
            *Slot = &wrapper;
        }
    }
    static void remove()
    {
        if (*Slot == &wrapper)
            *Slot = original;
    }
};

#define MW_GLEW_HOOKS(X)                                                                                     \
    X(BlendEquationSeparate)                                                                                 \
    X(BlendFuncSeparate)                                                                                     \
    X(BlendColor)                                                                                            \
    X(StencilFuncSeparate)                                                                                   \
    X(StencilOpSeparate)                                                                                     \
    X(StencilMaskSeparate)                                                                                   \
    X(ActiveTexture)                                                                                         \
    X(GenBuffers)                                                                                            \
    X(BindBuffer)                                                                                            \
    X(BufferData)                                                                                            \
    X(BufferSubData)                                                                                         \
    X(DeleteBuffers)                                                                                         \
    X(ClearDepthf)                                                                                           \
    X(BindFramebuffer)                                                                                       \
    X(UseProgram)                                                                                            \
    X(Uniform1i)                                                                                             \
    X(Uniform1iv)                                                                                            \
    X(Uniform1fv)                                                                                            \
    X(Uniform2fv)                                                                                            \
    X(Uniform3fv)                                                                                            \
    X(Uniform4fv)                                                                                            \
    X(UniformMatrix4fv)                                                                                      \
    X(EnableVertexAttribArray)                                                                               \
    X(DisableVertexAttribArray)                                                                              \
    X(VertexAttribPointer)                                                                                   \
    X(VertexAttribDivisor)                                                                                   \
    X(DrawElementsInstanced)                                                                                 \
    X(DrawArraysInstanced)                                                                                   \
    X(GenerateMipmap)                                                                                        \
    X(CompressedTexImage2D)                                                                                  \
    X(TexImage3D)                                                                                            \
    X(TexSubImage3D)                                                                                         \
    X(CreateShader)                                                                                          \
    X(ShaderSource)                                                                                          \
    X(CompileShader)                                                                                         \
    X(CreateProgram)                                                                                         \
    X(LinkProgram)                                                                                           \
    X(GetStringi)                                                                                            \
    X(GetTextureImage)

void installGlewHooks()
{
#define MW_INSTALL(fn) GlewHook<&__glew##fn>::install("gl" #fn);
    MW_GLEW_HOOKS(MW_INSTALL)
#undef MW_INSTALL
}

void removeGlewHooks()
{
#define MW_REMOVE(fn) GlewHook<&__glew##fn>::remove();
    MW_GLEW_HOOKS(MW_REMOVE)
#undef MW_REMOVE
}
} // namespace

GLCallLog::GLCallLog()
{
    installGlewHooks();
    g_calls.clear();
    g_recording = true;
}

GLCallLog::~GLCallLog()
{
    g_recording = false;
    removeGlewHooks();
}

void GLCallLog::clear()
{
    g_calls.clear();
}

const std::vector<std::string>& GLCallLog::calls() const
{
    return g_calls;
}

size_t GLCallLog::count(const std::string& name) const
{
    return size_t(std::count(g_calls.begin(), g_calls.end(), name));
}

std::string GLCallLog::text() const
{
    std::string out;
    for (const std::string& c : g_calls)
        out += c + " ";
    return out;
}

void GLCallLog::record(const char* name)
{
    if (g_recording)
        g_calls.emplace_back(name);
}

} // namespace testing
} // namespace ZELK

// OpenGL 1.1 entry points: these definitions in the test executable take the place of the
// driver's for the engine's calls, record the call and forward it.
#define MW_HOOK_GL11(ret, name, params, args)                                                                \
    extern "C" ret GLAPIENTRY name params                                                                    \
    {                                                                                                        \
        ::ZELK::testing::GLCallLog::record(#name);                                                           \
        using Fn = ret(GLAPIENTRY*) params;                                                                  \
        static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, #name));                                      \
        return real args;                                                                                    \
    }

MW_HOOK_GL11(void, glEnable, (GLenum cap), (cap))
MW_HOOK_GL11(void, glDisable, (GLenum cap), (cap))
MW_HOOK_GL11(void, glDepthFunc, (GLenum func), (func))
MW_HOOK_GL11(void, glDepthMask, (GLboolean flag), (flag))
MW_HOOK_GL11(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))
MW_HOOK_GL11(void, glCullFace, (GLenum mode), (mode))
MW_HOOK_GL11(void, glFrontFace, (GLenum mode), (mode))
MW_HOOK_GL11(void, glLineWidth, (GLfloat width), (width))
MW_HOOK_GL11(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
MW_HOOK_GL11(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
MW_HOOK_GL11(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
MW_HOOK_GL11(void, glClear, (GLbitfield mask), (mask))
MW_HOOK_GL11(void, glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))
MW_HOOK_GL11(void, glClearStencil, (GLint s), (s))
MW_HOOK_GL11(void, glStencilMask, (GLuint mask), (mask))
MW_HOOK_GL11(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
MW_HOOK_GL11(void, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
MW_HOOK_GL11(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
             (mode, count, type, indices))
MW_HOOK_GL11(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
MW_HOOK_GL11(void, glReadPixels,
             (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels),
             (x, y, w, h, format, type, pixels))
MW_HOOK_GL11(void, glGetIntegerv, (GLenum pname, GLint* params), (pname, params))
MW_HOOK_GL11(const GLubyte*, glGetString, (GLenum name), (name))
MW_HOOK_GL11(GLenum, glGetError, (), ())
MW_HOOK_GL11(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))
MW_HOOK_GL11(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
MW_HOOK_GL11(void, glTexImage2D,
             (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border,
              GLenum format, GLenum type, const void* pixels),
             (target, level, internalFormat, w, h, border, format, type, pixels))
MW_HOOK_GL11(void, glTexSubImage2D,
             (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
              const void* pixels),
             (target, level, x, y, w, h, format, type, pixels))
MW_HOOK_GL11(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))
MW_HOOK_GL11(void, glGetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, void* pixels),
             (target, level, format, type, pixels))
