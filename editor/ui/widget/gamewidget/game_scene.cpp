#include "ui/widget/gamewidget/game_scene.h"

#include "gamecore.h"
#include "utils/log_process.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QPaintEngine>
#include <QPainter>

namespace {

// x, y, z, u, v; a triangle strip over the whole viewport, the texture upright (v = 1 on top).
constexpr float kQuad[20] = {-1, 1, -1, 0, 1, -1, -1, -1, 0, 0, 1, 1, -1, 1, 1, 1, -1, -1, 1, 0};
constexpr int kStride = 5 * sizeof(float);

const char* const kVertexShader = "attribute highp vec4 vertex;\n"
                                  "attribute mediump vec4 texCoord;\n"
                                  "varying mediump vec4 texc;\n"
                                  "void main(void)\n"
                                  "{\n"
                                  "    gl_Position = vertex;\n"
                                  "    texc = texCoord;\n"
                                  "}\n";
const char* const kFragmentShader = "uniform sampler2D texture;\n"
                                    "varying mediump vec4 texc;\n"
                                    "void main(void)\n"
                                    "{\n"
                                    "    gl_FragColor = texture2D(texture, texc.st);\n"
                                    "}\n";

} // namespace

GameGraphicsScene::GameGraphicsScene(QObject* parent)
    : QGraphicsScene(parent), vbo_(QOpenGLBuffer::VertexBuffer)
{
    connect(&GameCore::GetInst(), &GameCore::onFrameUpdate, this, &GameGraphicsScene::OnFrameUpdate);
}

GameGraphicsScene::~GameGraphicsScene()
{
    // The program and the buffer release their OpenGL objects through their share group, current
    // context or not.
    delete program_;
}

void GameGraphicsScene::OnFrameUpdate(int id, int tex)
{
    if (id != 0)
        return;
    texture_ = tex;
    update();
}

bool GameGraphicsScene::initGL(QOpenGLContext* ctx)
{
    LOG_PROCESS_ERROR(!ctx_);
    LOG_PROCESS_ERROR(ctx);
    ctx_ = ctx;
    initializeOpenGLFunctions();
    struct Unbind
    {
        QOpenGLFunctions* f;
        ~Unbind() { f->glBindBuffer(GL_ARRAY_BUFFER, 0); }
    } unbind{this};

    LOG_PROCESS_ERROR(vbo_.create());
    LOG_PROCESS_ERROR(vbo_.bind());
    vbo_.allocate(kQuad, sizeof kQuad);

    auto* vshader = new QOpenGLShader(QOpenGLShader::Vertex, this);
    LOG_PROCESS_ERROR(vshader->compileSourceCode(kVertexShader));
    auto* fshader = new QOpenGLShader(QOpenGLShader::Fragment, this);
    LOG_PROCESS_ERROR(fshader->compileSourceCode(kFragmentShader));
    program_ = new QOpenGLShaderProgram();
    LOG_PROCESS_ERROR(program_->addShader(vshader));
    LOG_PROCESS_ERROR(program_->addShader(fshader));
    program_->bindAttributeLocation("vertex", 0);
    program_->bindAttributeLocation("texCoord", 1);
    LOG_PROCESS_ERROR(program_->link());
    program_->bind();
    program_->setUniformValue("texture", 0);
    program_->release();
    return true;
}

void GameGraphicsScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    // The frame texture exists only for OpenGL painters (the game view's window); a raster paint
    // of the view under that window has no picture to draw.
    if (!painter->paintEngine() || painter->paintEngine()->type() != QPaintEngine::OpenGL2)
        return;
    painter->beginNativePainting();
    if (ctx_) {
        glClearColor(1, 1, 1, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!vbo_.bind()) {
            utils::LogProcessError("vbo_.bind()", __LINE__, __PRETTY_FUNCTION__, __FILE__);
        } else {
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, GLuint(texture_));
            if (program_ && program_->bind())
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            else
                utils::LogProcessError("program_->bind()", __LINE__, __PRETTY_FUNCTION__, __FILE__);
            glDisableVertexAttribArray(0);
            glDisableVertexAttribArray(1);
        }
    }
    // Before initGL the functions are not resolved: nothing was bound either.
    if (ctx_) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(0);
    }
    painter->endNativePainting();
}
