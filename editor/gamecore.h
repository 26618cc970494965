#pragma once

// The editor's host of the engine's rendering. GameCore makes the engine's OpenGL context beside
// Qt's (sharing objects through Qt's global share context) and owns the scenes: each renders into
// a framebuffer object of its own and announces, after every update, the colour texture that now
// holds its picture. Scene 0 is the game; resource previews count from 1 and ids are never reused.
// The Qt views never draw the engine themselves: they draw a scene's texture in their own context.

#include <QList>
#include <QObject>

#include <map>
#include <string>
#include <vector>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace ZELK {
class Camera;
struct Vector3;
} // namespace ZELK

enum SceneType
{
    emSCENE_TYPE_GAME = 0,
    emSCENE_TYPE_RESOURCE = 1,
};

namespace NS_GameCore {

class BaseScene : public QObject
{
    Q_OBJECT
public:
    BaseScene() = default;
    ~BaseScene() override;

    virtual bool Init();
    virtual bool Update();
    virtual bool Resize(int width, int height);

    QOpenGLFramebufferObject* Fbo() const { return fbo_; }

signals:
    void onFrameUpdate(int tex);

protected:
    QOpenGLFramebufferObject* fbo_ = nullptr;
    // Replaced framebuffer objects: a view may still draw the last texture of one until the
    // scene's next update, which deletes them.
    std::vector<QOpenGLFramebufferObject*> retired_;
};

class GameScene : public BaseScene
{
    Q_OBJECT
public:
    bool Init() override;
    bool Update() override;
    bool Resize(int width, int height) override;

    // 0 dark, 1 light, anything else keeps the clear colour; the engine's scene colour follows.
    void SetTheme(int theme);

    const float* ClearColour() const { return clear_; }

private:
    float dark_[3] = {41 / 255.0f, 41 / 255.0f, 43 / 255.0f};
    float light_[3] = {225 / 255.0f, 225 / 255.0f, 230 / 255.0f};

    void ApplyClearColour();

    float clear_[3] = {0, 0, 0};
};

// A preview of one model through the client's off-screen photographer; its photographer scene id
// equals its GameCore id.
class ResouseScene : public BaseScene
{
    Q_OBJECT
public:
    ~ResouseScene() override;

    bool Init() override;
    bool Update() override;
    bool Resize(int width, int height) override;

    bool SetModel(const std::string& type, const std::string& model);
    bool SetCamera(const ZELK::Vector3& pos, const ZELK::Vector3& target);
    bool GetCamera(ZELK::Vector3& pos, ZELK::Vector3& target);
    bool SetSceneCameraPointer(ZELK::Vector3* pos, ZELK::Vector3* target);
    bool SetSceneCameraRefPointer(ZELK::Camera*& camera);
    std::string HandleEvent(const std::string& name, const std::vector<std::string>& args);
    bool Snapshot(std::vector<unsigned char>& buffer);

    int Id() const { return id_; }

private:
    int id_ = -1;
};

} // namespace NS_GameCore

class GameCore : public QObject
{
    Q_OBJECT
public:
    static GameCore& GetInst();

    // Creates the engine context on an offscreen surface, hands it to the game scope and creates
    // scene 0 (which starts the game). The engine context stays current on success.
    bool Init();

    bool AddScene(int type, int& id);
    bool DelScene(int id);
    bool ResizeScene(int id, int width, int height);
    bool SetSceneModel(int id, const std::string& type, const std::string& model);
    // Sets the model again in every scene that was given it (after its file changed).
    bool ResetSceneModel(const std::string& type, const std::string& model);
    std::string HandleSceneEvent(int id, const std::string& name, const std::vector<std::string>& args);
    bool SetSceneCamera(int id, const ZELK::Vector3& pos, const ZELK::Vector3& target);
    bool GetSceneCamera(int id, ZELK::Vector3& pos, ZELK::Vector3& target);
    bool SetSceneCameraPointer(int id, ZELK::Vector3* pos, ZELK::Vector3* target);
    bool SetSceneCameraRefPointer(int id, ZELK::Camera*& camera);
    bool SnapshotScene(int id, std::vector<unsigned char>& buffer);

    NS_GameCore::BaseScene* GetScene(int id) const;
    NS_GameCore::GameScene* GetGameScene() const { return game_scene_; }

signals:
    void onFrameUpdate(int id, int tex);

private:
    GameCore() = default;
    ~GameCore() override;

    NS_GameCore::ResouseScene* ResourceScene(int id, int line, const char* function) const;
    // Stops the game and releases the scenes and the engine context while Qt's OpenGL still works:
    // when the application object goes.
    void Release();

    int resource_count_ = 0;
    std::map<int, NS_GameCore::BaseScene*> scenes_;
    NS_GameCore::GameScene* game_scene_ = nullptr;
    std::map<std::string, QList<int>> models_;
    QOpenGLContext* context_ = nullptr;
    QOffscreenSurface* surface_ = nullptr;
};

// Resource scenes for code outside the game host, each in a game scope of its own.
int game_pho_create();
bool game_pho_set_model(int id, const std::string& type, const std::string& model);
bool game_pho_snapshot(int id, std::vector<unsigned char>& buffer);
bool game_pho_destroy(int id);
bool game_pho_resize(int id, int width, int height);
bool game_pho_set_camera(int id, const ZELK::Vector3& pos, const ZELK::Vector3& target);
std::string game_pho_handle_event(int id, const std::string& name, const std::vector<std::string>& args);
