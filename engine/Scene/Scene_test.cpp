#include "Scene/Scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "FrameTestFixture.h"
#include "LogCaptureSink.h"
#include "MeshFileBuilder.h"
#include "Model/MeshManager.h"
#include "Render/Texture.h"
#include "Scene/CameraMain.h"
#include "Scene/GameObject.h"
#include "Scene/PrimitiveRenderable.h"
#include "Scene/PrimitiveShapes.h"
#include "Scene/SceneNode.h"
#include "Scene/StaticMeshObject_Normal.h"

namespace ZELK {
namespace {

using testing::FrameTest;
using testing::ScopedLogRecorder;

// A unit quad in the x-y plane, coloured by its resource name, drawn into the "Scene" queue through
// the main camera.
class QuadObject : public GameObject
{
public:
    using MakeRenderable = std::function<Renderable*(const String& colour)>;
    QuadObject(Scene* scene, MakeRenderable make) : GameObject(scene, 1), mMake(std::move(make)) {}
    ~QuadObject() override { unprepareIfPrepared(); }

    bool _prepare_obj() override
    {
        sceneNode = SceneManager::Instance()->getRootSceneNode()->createChild();
        sceneNode->setWorldPosition(position);
        sceneNode->setLocalScaling(scale);
        mRenderable = mMake(resourceName);
        mRenderable->getMaterial()->modifyShaderParam("matWVP", SPT_MAT4, &mWvp, 1, 0);
        updateWorldBounds();
        return true;
    }
    void unprepare() override
    {
        SceneManager::Instance()->getRootSceneNode()->destroyChild(sceneNode);
        sceneNode = nullptr;
    }
    void updateWorldBounds() override
    {
        const Vector3 half(scale.x, scale.y, 0.01f);
        worldBox = Box(position - half, position + half);
    }
    bool render() override
    {
        mWvp = getWorldMatrix() * SceneManager::Instance()->getMainCamera()->getViewProjectionMatrix();
        mRenderable->sortDepth = getDistanceToCamera();
        SceneManager::Instance()->findRenderQueueByName("Scene")->addRenderable(mRenderable);
        return true;
    }
    int32_t getTriangleCount() const override { return 2; }

private:
    MakeRenderable mMake;
    Renderable* mRenderable = nullptr;
    Matrix4 mWvp;
};

// A pivot marker: a lit sphere of the part primitive renderer, coloured by its resource name.
class MarkerObject : public GameObject
{
public:
    MarkerObject(Scene* scene, PrimitiveShapeState& shapes) : GameObject(scene, 2), mShapes(shapes) {}

    bool _prepare_obj() override
    {
        mSphere.reset(createPrimitive(mShapes, PrimitiveRenderable::PK_SPHERE));
        mSphere->objectColor =
            Vector3(resourceName == "red", resourceName == "green", resourceName == "blue");
        updateWorldBounds();
        return mSphere != nullptr;
    }
    void unprepare() override { mSphere.reset(); }
    void updateWorldBounds() override
    {
        worldBox = Box(position - Vector3(1, 1, 1), position + Vector3(1, 1, 1));
    }
    bool render() override
    {
        place(mShapes, mSphere.get(), position, Vector3(0, 0, 1));
        return true;
    }

private:
    PrimitiveShapeState& mShapes;
    std::unique_ptr<PrimitiveRenderable> mSphere;
};

class BoxScene : public Scene
{
public:
    BoxScene(const String& directory, const String& name, QuadObject::MakeRenderable make)
        : Scene(directory, name, 0.0f), mMake(std::move(make))
    {
    }
    GameObject* createGameObject(uint32_t type) override
    {
        if (type == 2)
            return new MarkerObject(this, mShapes);
        return type == 1 ? new QuadObject(this, mMake) : Scene::createGameObject(type);
    }

private:
    QuadObject::MakeRenderable mMake;
    PrimitiveShapeState mShapes;
};

class SceneTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        groups->addResourceLocation(String(MW_SOURCE_DIR "/engine/Scene/"), "testdata", "FileSystem",
                                    ResourceGroupManager::GENERAL_GROUP);
    }
    void TearDown() override
    {
        boxes.reset();
        MeshManager::destroy();
        GPUBuffer::releaseDelayed();
        FrameTest::TearDown();
    }

    BoxScene* load(const char* name, const String& directory = MW_SOURCE_DIR "/engine/Scene/testdata/")
    {
        boxes = std::make_unique<BoxScene>(directory, name, [this](const String& colour) {
            std::array<float, 4> rgba{colour == "red", colour == "green", colour == "blue", 1};
            return quad(colourMaterial(colour.c_str(), rgba), -1, -1, 1, 1);
        });
        boxes->loadSceneFromXml();
        scene->setCurrentScene(boxes.get());
        return boxes.get();
    }

    // The main camera at the scene's start position with its clip planes and field of view, looking
    // down -z.
    CameraMain* lookFromTheSceneCamera(const Scene* loaded)
    {
        CameraMain* camera = scene->getMainCamera();
        camera->setPosition(loaded->getDefaultCameraPosition());
        camera->setDirection(Vector3(0, 0, -1));
        camera->setUp(Vector3(0, 1, 0));
        camera->setNearClip(loaded->getCameraNear());
        camera->setFarClip(loaded->getCameraFar());
        camera->setFov(loaded->getCameraFov());
        return camera;
    }

    // One frame as the engine runs it: cameras, the scene's queues, the render stages.
    void frame()
    {
        scene->update(16.0f);
        scene->updateScene();
        ASSERT_TRUE(renderer->renderScene());
    }

    std::unique_ptr<BoxScene> boxes;
};

TEST_F(SceneTest, TheCameraShowsTheLoadedObjectsWhereItLooks)
{
    ScopedLogRecorder log;
    BoxScene* loaded = load("boxes");
    EXPECT_EQ(loaded->getGameObjects().size(), 4u);
    EXPECT_EQ(loaded->getGameObject("lost"), nullptr);
    EXPECT_TRUE(log.contains("position 20000 0 0 is outside"));
    EXPECT_TRUE(log.contains("without a type and a name skipped"));
    EXPECT_TRUE(log.contains("<Property> without a key and a value skipped"));
    EXPECT_TRUE(log.contains("fewer than three values"));
    EXPECT_EQ(loaded->getNextObjectNumber(), 13u);
    EXPECT_EQ(loaded->getBlockCount(), 8);
    EXPECT_FLOAT_EQ(loaded->getCameraNear(), 0.5f);
    EXPECT_FLOAT_EQ(loaded->getCameraFar(), 300.0f);

    CameraMain* camera = lookFromTheSceneCamera(loaded);
    frame();
    EXPECT_EQ(loaded->getQueuedTriangles(), 6);
    auto is = [](std::array<uint8_t, 4> p, int r, int g, int b) {
        return p[0] == r && p[1] == g && p[2] == b;
    };
    // The near quads sit left and right of the centre, the far one, larger, in the middle.
    EXPECT_TRUE(is(pixel(9, 32), 255, 0, 0));
    EXPECT_TRUE(is(pixel(55, 32), 0, 255, 0));
    EXPECT_TRUE(is(pixel(32, 32), 0, 0, 255));
    EXPECT_FALSE(is(pixel(20, 32), 255, 0, 0) || is(pixel(20, 32), 0, 0, 255)) << "the gap between them";

    // Moving the camera to the right brings the green quad to the centre.
    camera->setPosition(Vector3(3, 0, 10));
    frame();
    EXPECT_TRUE(is(pixel(32, 32), 0, 255, 0));
    EXPECT_TRUE(is(pixel(20, 32), 0, 0, 255)) << "the far quad now lies left of the centre";
}

TEST_F(SceneTest, StaticMeshesOfASceneFileDrawTheirMeshesUnlessHiddenOrBeyondTheirViewDistance)
{
    // The scene's folder holds its "mesh" folder: a unit square centred on the origin, textured red.
    testing::MeshFileBuilder file(2, false);
    testing::MeshFileBuilder::SubMesh& square = file.addQuad();
    for (auto& v : square.vertices)
        v.position = {v.position[0] - 0.5f, v.position[1] - 0.5f, 0};
    square.box = {-0.5f, -0.5f, 0, 0.5f, 0.5f, 0};
    square.indices = {0, 2, 1, 2, 3, 1}; // clockwise seen from the camera: the front face
    square.texture = "red.tga";
    std::ifstream in(MW_SOURCE_DIR "/engine/Scene/testdata/statics.scene");
    scratch.write("statics.scene", std::string(std::istreambuf_iterator<char>(in), {}));
    scratch.write("mesh/tile.mesh", file.bytes());
    scratch.write("red.tga", testing::tgaOf(255, 0, 0));
    useScratchFolder();
    MeshManager::create();

    BoxScene* loaded = load("statics", String((scratch.path() + "/").c_str()));
    ASSERT_EQ(loaded->getGameObjects().size(), 4u);
    auto* tile = dynamic_cast<StaticMeshObject_Normal*>(loaded->getGameObject("tile"));
    auto* beyond = dynamic_cast<StaticMeshObject_Normal*>(loaded->getGameObject("beyond"));
    ASSERT_TRUE(tile && beyond);
    EXPECT_EQ(std::string(tile->meshPath.c_str()), scratch.path() + "/mesh/tile.mesh");
    EXPECT_FALSE(static_cast<StaticMeshObject_Normal*>(loaded->getGameObject("hidden"))->visible);
    EXPECT_FLOAT_EQ(beyond->uvSpeed[0], 0.5f);

    lookFromTheSceneCamera(loaded);
    frame();
    ASSERT_TRUE(tile->isPrepared());
    EXPECT_FALSE(tile->hasLowEntity()) << "no tile_low.mesh beside it";
    EXPECT_EQ(tile->getTriangleCount(), 2);
    // The world box: the unit square scaled by two around x = -3.
    EXPECT_FLOAT_EQ(tile->getWorldBox().getMinimum().x, -4.0f);
    EXPECT_FLOAT_EQ(tile->getWorldBox().getMaximum().y, 1.0f);
    EXPECT_EQ(beyond->computeRenderLevel(), 4);
    EXPECT_EQ(tile->computeRenderLevel(), 0);
    EXPECT_EQ(loaded->getQueuedTriangles(), 4) << "the tile and the backdrop";

    auto is = [](std::array<uint8_t, 4> p, int r, int g, int b) {
        return p[0] == r && p[1] == g && p[2] == b;
    };
    EXPECT_TRUE(is(pixel(9, 32), 255, 0, 0)) << "the tile, red, in front of the backdrop";
    EXPECT_TRUE(is(pixel(32, 32), 0, 0, 255)) << "the hidden one is not drawn";
    EXPECT_TRUE(is(pixel(55, 32), 0, 0, 255)) << "the one beyond its view distance is not drawn";
}

// A 4 x 4 DXT1 DDS image: one block.
std::string ddsImage()
{
    std::string out = "DDS ";
    auto word = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    word(124);
    word(0x81007); // caps, height, width, pixel format, linear size
    word(4);
    word(4);
    word(8);
    word(0);
    word(1); // one mip level
    for (int i = 0; i < 11; ++i)
        word(0);
    word(32);
    word(0x4); // four-character code
    out += "DXT1";
    for (int i = 0; i < 5; ++i)
        word(0);
    word(0x1000);
    for (int i = 0; i < 4; ++i)
        word(0);
    out.append(16, '\x55');
    return out;
}

TEST_F(SceneTest, TheLightProbeOrTheDefaultSkyBoxBecomesTheEnvironmentMap)
{
    BoxScene* plain = load("boxes");
    EXPECT_EQ(plain->getEnvMap(), scene->getSky().getDefaultSkyboxTexture());
    EXPECT_EQ(scene->getSky().getEnvMapTexture(), plain->getEnvMap());

    scratch.write("LightProbe_boxes.dds", ddsImage());
    useScratchFolder();
    BoxScene* probed = load("boxes");
    ASSERT_NE(probed->getEnvMap(), nullptr);
    EXPECT_EQ(probed->getEnvMap()->getName(), "LightProbe_boxes.dds");
    EXPECT_TRUE(probed->getEnvMap()->isLoaded());
    EXPECT_EQ(scene->getSky().getEnvMapTexture(), probed->getEnvMap());
}

TEST_F(SceneTest, LitMarkersFromASceneFileDrawInFrontOfItsBackdrop)
{
    BoxScene* loaded = load("markers");
    ASSERT_EQ(loaded->getGameObjects().size(), 3u);
    lookFromTheSceneCamera(loaded);
    // The main light shines from the left.
    scene->getLights().setMainLightDir(Vector3(-1, 0, 0));
    frame();
    const int w = testing::GLTestContext::kWidth, h = testing::GLTestContext::kHeight;
    const auto redLit = pixel(w * 11 / 64, h / 2), redShaded = pixel(w * 24 / 64, h / 2);
    const auto green = pixel(w * 46 / 64, h / 2), backdrop = pixel(w / 2, h / 2);
    EXPECT_GT(redLit[0], 140);
    EXPECT_LT(redLit[1], 60);
    EXPECT_GT(redLit[0], redShaded[0] + 15) << "the side facing the light is brighter";
    EXPECT_GT(green[1], 60);
    EXPECT_LT(green[0], 60);
    EXPECT_EQ(backdrop[2], 255) << "the far quad fills the gap between the markers";
    EXPECT_EQ(backdrop[0], 0);
}

TEST_F(SceneTest, MissingAndBrokenSceneFilesLoadNothing)
{
    ScopedLogRecorder log;
    EXPECT_TRUE(load("absent")->getGameObjects().empty());
    EXPECT_TRUE(log.contains("scene file not found [absent.scene]."));
    scratch.write("broken.scene", "<GameObjectRoot><Object type=\"1\" name=\"a\">");
    useScratchFolder();
    EXPECT_TRUE(load("broken")->getGameObjects().empty());
    EXPECT_TRUE(log.contains("scene file broken.scene is not valid XML"));
}

TEST_F(SceneTest, SeededMutationsOfASceneFileLoadWhatTheyCanAndLogTheRest)
{
    std::ifstream in(MW_SOURCE_DIR "/engine/Scene/testdata/boxes.scene");
    std::stringstream original;
    original << in.rdbuf();
    const std::string good = original.str();
    std::mt19937 random(1217);
    const char alphabet[] = "<>/=\" \n0123456789-.,eE";
    useScratchFolder();
    int logged = 0;
    for (int round = 0; round < 150; ++round) {
        std::string text = good;
        for (int e = 1 + int(random() % 3); e > 0; --e) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text.resize(at);
                break;
            case 1:
                text.erase(at, random() % 40);
                break;
            default:
                text[at] = alphabet[random() % (sizeof alphabet - 1)];
            }
            if (text.empty())
                text = "<";
        }
        const std::string name = "m" + std::to_string(round);
        scratch.write(name + ".scene", text);
        ScopedLogRecorder log;
        BoxScene* loaded = load(name.c_str());
        for (GameObject* object : loaded->getGameObjects())
            EXPECT_TRUE(GameObject::isValidPosition(object->position)) << round;
        logged += !log.messages().empty();
    }
    // Most mutations keep one of the file's faults or add one of their own, and say so.
    EXPECT_GT(logged, 100);
}

} // namespace
} // namespace ZELK
