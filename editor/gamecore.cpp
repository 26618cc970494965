// GLEW first: it must see no other OpenGL header before its own.
#include <GL/glew.h>

#include "gamecore.h"

#include "game_entry.h"
#include "gameenv.h"
#include "photographer/photographer.h"
#include "utils/log_process.h"

#include "Log/Log.h"
#include "Render/RenderTarget.h"
#include "Scene/SceneManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPalette>

extern std::string g_game_name;

namespace NS_GameCore {

namespace {

QOpenGLFramebufferObjectFormat SceneFormat()
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    return format;
}

} // namespace

BaseScene::~BaseScene()
{
    delete fbo_;
    for (QOpenGLFramebufferObject* old : retired_)
        delete old;
}

bool BaseScene::Init()
{
    fbo_ = new QOpenGLFramebufferObject(512, 512, SceneFormat());
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    return true;
}

bool BaseScene::Update()
{
    for (QOpenGLFramebufferObject* old : retired_)
        delete old;
    retired_.clear();
    return true;
}

bool BaseScene::Resize(int width, int height)
{
    // Kept with its texture: a view may draw it until the next update.
    if (fbo_)
        retired_.push_back(fbo_);
    fbo_ = new QOpenGLFramebufferObject(width, height, SceneFormat());
    return true;
}

bool GameScene::Init()
{
    std::copy(dark_, dark_ + 3, clear_);
    LOG_PROCESS_ERROR(BaseScene::Init());
    LOG_PROCESS_ERROR(fbo_->bind());
    LOG_PROCESS_ERROR(game_init(nullptr, 800, 600, g_game_name.c_str()));
    fbo_->release();
    ApplyClearColour();
    return true;
}

bool GameScene::Update()
{
    glClearColor(clear_[0], clear_[1], clear_[2], 1.0f);
    LOG_PROCESS_ERROR(BaseScene::Update());
    LOG_PROCESS_ERROR(game_loop());
    // The engine draws into the framebuffer bound when it started or was last resized: this one.
    emit onFrameUpdate(static_cast<int>(fbo_->texture()));
    return true;
}

bool GameScene::Resize(int width, int height)
{
    LOG_PROCESS_ERROR(fbo_->bind());
    LOG_PROCESS_ERROR(BaseScene::Resize(width, height));
    LOG_PROCESS_ERROR(fbo_->bind());
    LOG_PROCESS_ERROR(game_resize(width, height));
    LOG_PROCESS_ERROR(fbo_->release());
    return true;
}

void GameScene::SetTheme(int theme)
{
    if (theme == 0)
        std::copy(dark_, dark_ + 3, clear_);
    else if (theme == 1)
        std::copy(light_, light_ + 3, clear_);
    ApplyClearColour();
}

void GameScene::ApplyClearColour()
{
    // The engine clears its scene to this colour until the game sets its own sky. Each frame the
    // engine copies the scene's background colour into the clear colour, so both are set.
    ZELK::RenderTargetManager::sceneClearColour() = ZELK::ColourValue{clear_[0], clear_[1], clear_[2], 1.0f};
    if (ZELK::SceneManager* scene = ZELK::SceneManager::Instance())
        scene->setBackgroundColour(clear_[0], clear_[1], clear_[2], 1.0f);
}

ResouseScene::~ResouseScene()
{
    Photographer::Instance()->DestroyScene(id_);
}

bool ResouseScene::Init()
{
    LOG_PROCESS_ERROR(BaseScene::Init());
    LOG_PROCESS_ERROR(fbo_->bind());
    id_ = Photographer::Instance()->CreateScene();
    fbo_->release();
    return true;
}

bool ResouseScene::Update()
{
    LOG_PROCESS_ERROR(BaseScene::Update());
    LOG_PROCESS_ERROR(fbo_->bind());
    glDepthMask(GL_TRUE);
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    glClearColor(base.red() / 255.0f, base.green() / 255.0f, base.blue() / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    LOG_PROCESS_ERROR(Photographer::Instance()->Update(id_));
    emit onFrameUpdate(static_cast<int>(fbo_->texture()));
    glClearColor(0, 0, 0, 0);
    fbo_->release();
    return true;
}

bool ResouseScene::Resize(int width, int height)
{
    LOG_PROCESS_ERROR(fbo_->bind());
    LOG_PROCESS_ERROR(BaseScene::Resize(width, height));
    LOG_PROCESS_ERROR(Photographer::Instance()->Resize(id_, width, height));
    LOG_PROCESS_ERROR(fbo_->release());
    return true;
}

bool ResouseScene::SetModel(const std::string& type, const std::string& model)
{
    ZELK_LOG_INFO("ResourceScene::SetModel %s:%s", type.c_str(), model.c_str());
    return Photographer::Instance()->SetModel(id_, type, model);
}

bool ResouseScene::SetCamera(const ZELK::Vector3& pos, const ZELK::Vector3& target)
{
    return Photographer::Instance()->SetCamera(id_, pos, target);
}

bool ResouseScene::GetCamera(ZELK::Vector3& pos, ZELK::Vector3& target)
{
    return Photographer::Instance()->GetCamera(id_, pos, target);
}

bool ResouseScene::SetSceneCameraPointer(ZELK::Vector3* pos, ZELK::Vector3* target)
{
    return Photographer::Instance()->SetCameraPointer(id_, pos, target);
}

bool ResouseScene::SetSceneCameraRefPointer(ZELK::Camera*& camera)
{
    return Photographer::Instance()->GetCameraPointer(id_, camera);
}

std::string ResouseScene::HandleEvent(const std::string& name, const std::vector<std::string>& args)
{
    return Photographer::Instance()->HandleSceneEvent(id_, name, args);
}

bool ResouseScene::Snapshot(std::vector<unsigned char>& buffer)
{
    return Photographer::Instance()->Snapshot(id_, buffer);
}

} // namespace NS_GameCore

using NS_GameCore::BaseScene;
using NS_GameCore::GameScene;
using NS_GameCore::ResouseScene;

GameCore& GameCore::GetInst()
{
    static GameCore core;
    return core;
}

GameCore::~GameCore()
{
    Release();
}

void GameCore::Release()
{
    // Without the application (at process exit) there is no OpenGL left to release into.
    if (!context_ || !QCoreApplication::instance())
        return;
    context_->makeCurrent(surface_);
    game_exit();
    for (auto& entry : scenes_)
        delete entry.second;
    scenes_.clear();
    game_scene_ = nullptr;
    models_.clear();
    context_->doneCurrent();
    delete context_;
    delete surface_;
    context_ = nullptr;
    surface_ = nullptr;
}

bool GameCore::Init()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // The engine's context and surface live as long as the application object.
    auto* ctx = new QOpenGLContext();
    context_ = ctx;
    ctx->setFormat(format);
    ctx->setShareContext(QOpenGLContext::globalShareContext());
    LOG_PROCESS_ERROR(ctx->create());
    auto* surface = new QOffscreenSurface();
    surface_ = surface;
    qAddPostRoutine([] { GameCore::GetInst().Release(); });
    surface->setFormat(ctx->format());
    surface->create();
    LOG_PROCESS_ERROR(ctx->makeCurrent(surface));
    glewExperimental = GL_TRUE;
    LOG_PROCESS_ERROR(glewInit() == GLEW_OK);
    GameEnv::Instance()->SetGameCtx(ctx);
    int dummy = 0;
    LOG_PROCESS_ERROR(AddScene(emSCENE_TYPE_GAME, dummy));
    return true;
}

bool GameCore::AddScene(int type, int& id)
{
    GameEnvScope scope;
    BaseScene* scene = nullptr;
    if (type == emSCENE_TYPE_GAME) {
        id = 0;
        LOG_PROCESS_ERROR(scenes_.find(id) == scenes_.end());
        auto* game = new GameScene();
        if (!game->Init()) {
            utils::LogProcessError("scene->Init()", __LINE__, __PRETTY_FUNCTION__, __FILE__);
            delete game;
            return false;
        }
        scenes_[id] = game;
        game_scene_ = game;
        scene = game;
    } else if (type == emSCENE_TYPE_RESOURCE) {
        auto* resource = new ResouseScene();
        if (!resource->Init()) {
            utils::LogProcessError("scene->Init()", __LINE__, __PRETTY_FUNCTION__, __FILE__);
            delete resource;
            return false;
        }
        id = resource_count_ + 1;
        if (scenes_.find(id) != scenes_.end()) {
            utils::LogProcessError("scenes_.find(id) == scenes_.end()", __LINE__, __PRETTY_FUNCTION__,
                                   __FILE__);
            delete resource;
            return false;
        }
        scenes_[id] = resource;
        ++resource_count_;
        scene = resource;
    } else {
        LOG_PROCESS_ERROR(type == emSCENE_TYPE_GAME || type == emSCENE_TYPE_RESOURCE);
    }
    const int sceneId = id;
    connect(scene, &BaseScene::onFrameUpdate, this,
            [this, sceneId](int tex) { emit onFrameUpdate(sceneId, tex); });
    return true;
}

bool GameCore::DelScene(int id)
{
    GameEnvScope scope;
    auto it = scenes_.find(id);
    LOG_PROCESS_ERROR(it != scenes_.end());
    if (it->second == game_scene_)
        game_scene_ = nullptr;
    delete it->second;
    scenes_.erase(it);
    return true;
}

bool GameCore::ResizeScene(int id, int width, int height)
{
    GameEnvScope scope;
    auto it = scenes_.find(id);
    LOG_PROCESS_ERROR(it != scenes_.end());
    LOG_PROCESS_ERROR(it->second->Resize(width, height));
    return true;
}

ResouseScene* GameCore::ResourceScene(int id, int line, const char* function) const
{
    auto it = scenes_.find(id);
    if (it == scenes_.end()) {
        utils::LogProcessError("it != scenes_.end()", line, function, __FILE__);
        return nullptr;
    }
    auto* scene = qobject_cast<ResouseScene*>(it->second);
    if (!scene)
        utils::LogProcessError("scene", line, function, __FILE__);
    return scene;
}

bool GameCore::SetSceneModel(int id, const std::string& type, const std::string& model)
{
    GameEnvScope scope;
    ResouseScene* scene = ResourceScene(id, __LINE__, __PRETTY_FUNCTION__);
    if (!scene)
        return false;
    LOG_PROCESS_ERROR(scene->SetModel(type, model));
    QList<int>& ids = models_[model];
    if (!ids.contains(scene->Id()))
        ids.append(scene->Id());
    return true;
}

bool GameCore::ResetSceneModel(const std::string& type, const std::string& model)
{
    GameEnvScope scope;
    auto entry = models_.find(model);
    if (entry == models_.end())
        return true;
    for (int id : entry->second) {
        auto it = scenes_.find(id);
        if (it == scenes_.end())
            continue; // deleted since
        auto* scene = qobject_cast<ResouseScene*>(it->second);
        LOG_PROCESS_ERROR(scene);
        LOG_PROCESS_ERROR(scene->SetModel(type, model));
    }
    return true;
}

std::string GameCore::HandleSceneEvent(int id, const std::string& name, const std::vector<std::string>& args)
{
    ResouseScene* scene = ResourceScene(id, __LINE__, __PRETTY_FUNCTION__);
    return scene ? scene->HandleEvent(name, args) : std::string();
}

bool GameCore::SetSceneCamera(int id, const ZELK::Vector3& pos, const ZELK::Vector3& target)
{
    GameEnvScope scope;
    ResouseScene* scene = ResourceScene(id, __LINE__, __PRETTY_FUNCTION__);
    if (!scene)
        return false;
    LOG_PROCESS_ERROR(scene->SetCamera(pos, target));
    return true;
}

bool GameCore::GetSceneCamera(int id, ZELK::Vector3& pos, ZELK::Vector3& target)
{
    GameEnvScope scope;
    auto it = scenes_.find(id);
    if (it == scenes_.end())
        return false;
    auto* scene = qobject_cast<ResouseScene*>(it->second);
    return scene && scene->GetCamera(pos, target);
}

bool GameCore::SetSceneCameraPointer(int id, ZELK::Vector3* pos, ZELK::Vector3* target)
{
    GameEnvScope scope;
    ResouseScene* scene = ResourceScene(id, __LINE__, __PRETTY_FUNCTION__);
    if (!scene)
        return false;
    LOG_PROCESS_ERROR(scene->SetSceneCameraPointer(pos, target));
    return true;
}

bool GameCore::SetSceneCameraRefPointer(int id, ZELK::Camera*& camera)
{
    GameEnvScope scope;
    ResouseScene* scene = ResourceScene(id, __LINE__, __PRETTY_FUNCTION__);
    if (!scene)
        return false;
    LOG_PROCESS_ERROR(scene->SetSceneCameraRefPointer(camera));
    return true;
}

bool GameCore::SnapshotScene(int id, std::vector<unsigned char>& buffer)
{
    GameEnvScope scope;
    auto it = scenes_.find(id);
    if (it == scenes_.end())
        return false;
    auto* scene = qobject_cast<ResouseScene*>(it->second);
    return scene && scene->Snapshot(buffer);
}

BaseScene* GameCore::GetScene(int id) const
{
    auto it = scenes_.find(id);
    return it == scenes_.end() ? nullptr : it->second;
}

int game_pho_create()
{
    GameEnvScope scope;
    int id = -1;
    GameCore::GetInst().AddScene(emSCENE_TYPE_RESOURCE, id);
    return id;
}

bool game_pho_set_model(int id, const std::string& type, const std::string& model)
{
    GameEnvScope scope;
    return GameCore::GetInst().SetSceneModel(id, type, model);
}

bool game_pho_snapshot(int id, std::vector<unsigned char>& buffer)
{
    GameEnvScope scope;
    return GameCore::GetInst().SnapshotScene(id, buffer);
}

bool game_pho_destroy(int id)
{
    GameEnvScope scope;
    return GameCore::GetInst().DelScene(id);
}

bool game_pho_resize(int id, int width, int height)
{
    GameEnvScope scope;
    return GameCore::GetInst().ResizeScene(id, width, height);
}

bool game_pho_set_camera(int id, const ZELK::Vector3& pos, const ZELK::Vector3& target)
{
    GameEnvScope scope;
    return GameCore::GetInst().SetSceneCamera(id, pos, target);
}

std::string game_pho_handle_event(int id, const std::string& name, const std::vector<std::string>& args)
{
    GameEnvScope scope;
    return GameCore::GetInst().HandleSceneEvent(id, name, args);
}
