/*
 * Exercises, without opening a window, the rendering components and the systems that keep track of
 * them. Each test builds its own Engine, creates objects with components on them, and reads
 * results back from the component or from a system fetched from the engine. Since everything hangs
 * off that local engine, references to objects and components are good only within the test, and
 * only until the object is destroyed.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

TEST(Renderer, OwnMaterialIsCopiedOnceAndSharedOnesStayShared) {
  Engine engine;
  auto shared = std::make_shared<Material>("Track");
  auto& a = engine.createObject("a").addComponent<MeshRenderer>();
  auto& b = engine.createObject("b").addComponent<MeshRenderer>();
  a.setSharedMaterial(shared);
  b.setSharedMaterial(shared);

  // The first material() call makes the copy and puts it in a's slot, so from here on
  // sharedMaterial() returns the copy too. b still points at the original.
  const std::shared_ptr<Material> own = a.material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a.material(), own);
  EXPECT_EQ(a.sharedMaterial(), own);
  EXPECT_EQ(b.sharedMaterial(), shared);
  EXPECT_EQ(own->name(), "Track (Instance)");

  // Setting a shared material again gives up the copy.
  a.setSharedMaterial(shared);
  EXPECT_NE(a.material(), shared);

  // An assigned material counts as the renderer's own and is not copied again.
  auto dead = std::make_shared<Material>("HunterDead");
  b.setMaterial(dead);
  EXPECT_EQ(b.material(), dead);

  // No material at all: material() makes a plain one.
  auto& c = engine.createObject("c").addComponent<MeshRenderer>();
  // This call fills the empty slot, so the slot count is read only after it.
  ASSERT_NE(c.material(), nullptr);
  EXPECT_EQ(c.sharedMaterials().size(), 1u);
}

TEST(Renderer, MaterialsCopiesEverySlot) {
  Engine engine;
  auto& r = engine.createObject("gorilla").addComponent<MeshRenderer>();
  auto m0 = std::make_shared<Material>("Fur"), m1 = std::make_shared<Material>("Face");
  r.setSharedMaterials({m0, m1});
  const auto own = r.materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], m0);
  EXPECT_NE(own[1], m1);
  // Vectors of shared_ptr compare by pointer, so this proves that the second call returned the
  // same copies.
  EXPECT_EQ(r.materials(), own);
}

TEST(Renderer, WorldBoundsFollowTheTransform) {
  Engine engine;
  auto& parent = engine.createObject("parent");
  parent.transform().setPosition({10, 0, 0});
  auto& r = engine.createObject("child", &parent.transform()).addComponent<MeshRenderer>();
  r.setMesh(Mesh::primitive(PrimitiveType::box));
  r.transform().setLocalScale({2, 4, 6});
  r.transform().setLocalEulerAngles({0, 90, 0});
  // The unit box is scaled to 2 x 4 x 6, then a quarter turn about y swaps its x and z extents,
  // giving 6 x 4 x 2. The centre at x = 10 comes from the parent alone.
  const Bounds b = r.bounds();
  EXPECT_NEAR(b.center().x, 10, 1e-4f);
  EXPECT_NEAR(b.size().x, 6, 1e-4f);
  EXPECT_NEAR(b.size().y, 4, 1e-4f);
  EXPECT_NEAR(b.size().z, 2, 1e-4f);
}

TEST(RenderWorld, HoldsExactlyTheLiveComponents) {
  Engine engine;
  auto& r = engine.createObject("r").addComponent<MeshRenderer>();
  const RenderWorld& world = engine.system<RenderWorld>();
  EXPECT_EQ(world.renderers().size(), 1u);
  r.setEnabled(false);
  EXPECT_TRUE(world.renderers().empty());
  r.setEnabled(true);
  r.gameObject().setActive(false);
  EXPECT_TRUE(world.renderers().empty());
  // Reactivated first, so that the empty list at the end is due to destroy() and not to the
  // inactive object.
  r.gameObject().setActive(true);
  engine.destroy(r.gameObject());
  engine.runFrame();
  EXPECT_TRUE(world.renderers().empty());
}

TEST(Camera, MainIsTheFirstLiveCameraTaggedMainCamera) {
  Engine engine;
  EXPECT_EQ(Camera::main(engine), nullptr);
  auto& ui = engine.createObject("UI Camera").addComponent<Camera>();
  // A live camera without the tag does not count as the main one.
  EXPECT_EQ(Camera::main(engine), nullptr);
  auto& first = engine.createObject("Main Camera");
  first.setTag("MainCamera");
  auto& a = first.addComponent<Camera>();
  auto& second = engine.createObject("Spare Camera");
  second.setTag("MainCamera");
  auto& b = second.addComponent<Camera>();
  EXPECT_EQ(Camera::main(engine), &a);
  EXPECT_EQ(Camera::main(), &a);
  // Disabling the component and deactivating its object, as done to b below, both take a camera
  // out of the running.
  a.setEnabled(false);
  EXPECT_EQ(Camera::main(engine), &b);
  second.setActive(false);
  EXPECT_EQ(Camera::main(engine), nullptr);
  (void)ui;
}

TEST(Camera, ViewportPointsAreUprightAndNotMirrored) {
  Engine engine;
  auto& camera = engine.createObject("cam").addComponent<Camera>();
  camera.setPixelSize(540, 960);
  // The x and y results are fractions of the viewport, and z is the distance ahead of the camera,
  // negative for points behind it.
  const glm::vec3 centre = camera.worldToViewportPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  EXPECT_GT(camera.worldToViewportPoint({1, 0, 10}).x, 0.5f);
  EXPECT_GT(camera.worldToViewportPoint({0, 1, 10}).y, 0.5f);
  EXPECT_LT(camera.worldToViewportPoint({0, 0, -10}).z, 0);
  // Turned to look along +x: what lies ahead of it is centred, +z is now on its left.
  camera.transform().setEulerAngles({0, 90, 0});
  EXPECT_NEAR(camera.worldToViewportPoint({10, 0, 0}).x, 0.5f, 1e-5f);
  EXPECT_LT(camera.worldToViewportPoint({10, 0, 1}).x, 0.5f);
}

TEST(MaterialLibrary, OneSharedMaterialPerName) {
  Engine engine;
  auto& library = engine.system<MaterialLibrary>();
  EXPECT_EQ(library.find("Track"), nullptr);
  auto track = library.get("Track");
  EXPECT_EQ(library.get("Track"), track);
  EXPECT_EQ(library.find("Track"), track);
  // Same name as the entry already there: add() takes its place, and later get() calls return the
  // new one.
  auto replacement = std::make_shared<Material>("Track", Material::Shader::unlit);
  library.add(replacement);
  EXPECT_EQ(library.get("Track"), replacement);
  library.addTexture(Texture::solid("Splash", glm::vec4(1)));
  ASSERT_NE(library.texture("Splash"), nullptr);
  EXPECT_EQ(library.texture("Missing"), nullptr);
}
