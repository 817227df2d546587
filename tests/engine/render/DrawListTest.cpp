/*
 * Places renderers in an engine, gathers them from the render world and builds the draw list for
 * one camera, then inspects the result. The draw list splits its output into opaque draws, blended
 * draws, ground marks and particle vertices, where a draw names a run of entries in one shared
 * instance array. Gathering must come before building, and scene changes are followed by a new
 * build. Counts of visible and culled renderers show why something is absent. The camera stays at
 * the origin looking along +z, so an object's z serves as its distance.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

namespace {

// The engine is declared first, so it exists when the constructor creates the camera in it. The
// camera pointer is only borrowed from that engine.
class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() { camera = &engine.createObject("cam").addComponent<Camera>(); }

  MeshRenderer& place(const glm::vec3& p, std::shared_ptr<Material> m,
                      PrimitiveType type = PrimitiveType::box,
                      const glm::vec3& scale = glm::vec3(1)) {
    auto& r = engine.createObject("r").addComponent<MeshRenderer>();
    r.transform().setPosition(p);
    r.transform().setLocalScale(scale);
    r.setMesh(Mesh::primitive(type));
    // The material is set as shared so that several renderers hold the very same pointer, which is
    // what lets their draws be merged.
    r.setSharedMaterial(std::move(m));
    return r;
  }

  const DrawList& build() {
    const RenderWorld& world = engine.system<RenderWorld>();
    list.gather(world);
    list.build(*camera);
    return list;
  }

  Engine engine;
  Camera* camera;
  DrawList list;
};

}  // namespace

TEST_F(DrawListTest, OpaqueCopiesOfOneMeshAndMaterialShareOneInstancedDraw) {
  auto stone = std::make_shared<Material>("Stone"), grass = std::make_shared<Material>("Grass");
  for (int i = 0; i < 10; ++i) place({i - 5.0f, 0, 20}, stone);
  place({0, 2, 20}, grass);
  place({0, -2, 20}, stone, PrimitiveType::sphere);
  place({0, 0, -20}, stone);  // behind the camera
  place({0, 0, 20}, stone).setEnabled(false);

  build();
  // Twelve are the ten stone boxes, the grass box and the sphere. The box behind the camera counts
  // as culled, while the disabled one appears in neither count.
  EXPECT_EQ(list.visible(), 12);
  EXPECT_EQ(list.culled(), 1);
  // One draw for each distinct pair of mesh and material: stone box, grass box, stone sphere.
  ASSERT_EQ(list.opaque().size(), 3u);
  size_t boxes = 0;
  for (const auto& d : list.opaque())
    if (d.material == stone.get() && d.mesh == Mesh::primitive(PrimitiveType::box))
      boxes = d.instanceCount;
  EXPECT_EQ(boxes, 10u);
  EXPECT_TRUE(list.blended().empty());
}

// Opaque draws of one texture go in the order their materials were made, wherever in memory the
// allocator put them: two made after two others were freed usually take the freed, lower places.
TEST_F(DrawListTest, OpaqueDrawsFollowTheOrderMaterialsWereMadeNotTheirAddresses) {
  std::vector<std::shared_ptr<Material>> made;
  {
    auto first = std::make_shared<Material>("First"), second = std::make_shared<Material>("Second");
    made.push_back(std::make_shared<Material>("Third"));
    made.push_back(std::make_shared<Material>("Fourth"));
  }
  made.push_back(std::make_shared<Material>("Fifth"));
  made.push_back(std::make_shared<Material>("Sixth"));
  // Placed in reverse: i = 0 uses Sixth and i = 3 uses Third. An order taken from placement would
  // therefore fail the check below.
  for (size_t i = 0; i < made.size(); ++i) place({i * 1.5f - 2, 0, 20}, made[made.size() - 1 - i]);
  build();
  std::vector<std::string> order;
  for (const auto& d : list.opaque()) order.push_back(d.material->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Third", "Fourth", "Fifth", "Sixth"}));
}

TEST(Material, ACopyIsANewMaterialAndAssignmentKeepsWhichMaterialItIs) {
  Material a("A"), b("B");
  const Material copy(a);
  EXPECT_NE(copy.id(), a.id());
  const uint64_t before = b.id();
  b = a;
  EXPECT_EQ(b.id(), before);
  EXPECT_EQ(b.name(), "A");
}

TEST_F(DrawListTest, BlendedSurfacesComeFarthestFirst) {
  auto glass = std::make_shared<Material>("Glass", Material::Shader::lit, glm::vec4(1, 1, 1, 0.5f));
  place({0, 0, 10}, glass);
  // The same glass is used nearest and farthest, with the glow between them. Merging the two glass
  // boxes into one draw would break the order, so three draws are expected.
  place({0, 0, 30}, glass);
  place({0, 0, 20}, std::make_shared<Material>("Glow", Material::Shader::additive));
  build();
  ASSERT_EQ(list.blended().size(), 3u);
  std::vector<float> z;
  // Column 3 of a glm matrix holds the translation, so this reads the object's world z.
  for (const auto& d : list.blended()) z.push_back(list.instances()[d.firstInstance].model[3].z);
  EXPECT_EQ(z, (std::vector<float>{30, 20, 10}));
}

TEST_F(DrawListTest, NothingPastTheEndOfTheFogOrOnAHiddenLayerIsDrawn) {
  auto stone = std::make_shared<Material>("Stone");
  // With fog ending at 50, the box at 40 is kept and the one at 80 is culled.
  camera->setFog(10, 50);
  place({0, 0, 40}, stone);
  place({0, 0, 80}, stone);
  MeshRenderer& ui = place({0, 0, 20}, stone);
  ui.gameObject().setLayer(5);
  camera->setCullingMask(~(1u << 5));
  build();
  // The box on layer 5 is masked out before culling is counted, so it adds to neither number.
  EXPECT_EQ(list.visible(), 1);
  EXPECT_EQ(list.culled(), 1);
  // A fog range of zero switches the fog limit off: the box at 80 returns and the count becomes 2,
  // with the masked box still absent.
  camera->setFog(0, 0);
  build();
  EXPECT_EQ(list.visible(), 2);
}

TEST_F(DrawListTest, SmallFarRoundMeshesDrawTheirLowDetail) {
  auto leaves = std::make_shared<Material>("Leaves");
  place({0, 0, 5}, leaves, PrimitiveType::sphere);
  place({0, 0, 150}, leaves, PrimitiveType::sphere);
  build();
  // Both spheres share a material, so two draws mean that two different meshes were chosen.
  ASSERT_EQ(list.opaque().size(), 2u);
  std::vector<const Mesh*> meshes;
  for (const auto& d : list.opaque()) meshes.push_back(d.mesh.get());
  const auto sphere = Mesh::primitive(PrimitiveType::sphere);
  EXPECT_NE(std::find(meshes.begin(), meshes.end(), sphere.get()), meshes.end());
  EXPECT_NE(std::find(meshes.begin(), meshes.end(), sphere->lowDetail().get()), meshes.end());
}

TEST_F(DrawListTest, ShadowBlobsAndDecalsLieOnTheHighestGroundBelow) {
  auto ground = std::make_shared<Material>("Ground");
  // The slab is 1 high and centred at -0.5, so its top is at 0. It covers x from -10 to 10 and z
  // from 0 to 40.
  place({0, -0.5f, 20}, ground, PrimitiveType::box, {20, 1, 40});
  place({0, 0.5f, 20}, ground, PrimitiveType::box, {4, 1, 4});  // a step, top at 1
  auto water = std::make_shared<Material>("Water", Material::Shader::lit, glm::vec4(0, 0, 1, 0.5f));
  place({5, 2, 20}, water, PrimitiveType::box, {2, 1, 2});  // see-through: not ground
  MeshRenderer& racer = place({0, 1.5f, 20}, ground);
  racer.setCastShadow(true);
  MeshRenderer& flyer = place({5, 4, 20}, ground);
  flyer.setCastShadow(true);
  // Its underside is at 8.5 and the slab's top at 0, so it gets no blob although it is flagged.
  // That leaves two blobs from three casters.
  MeshRenderer& high = place({-5, 9, 20}, ground);  // too far above anything
  high.setCastShadow(true);

  auto& splash = engine.createObject("splash").addComponent<Projector>();
  splash.transform().setPosition({0, 3, 20});
  splash.setMaterial(std::make_shared<Material>("Splash", Material::Shader::unlit));

  build();
  EXPECT_EQ(list.shadowBlobs(), 2);
  std::vector<float> heights;
  // One draw can hold several marks, so each instance is visited. The blobs come first, in the
  // order their casters were placed, and the projector's mark last.
  for (const auto& d : list.groundMarks())
    for (size_t i = 0; i < d.instanceCount; ++i)
      heights.push_back(list.instances()[d.firstInstance + i].model[3].y);
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_NEAR(heights[0], 1, 0.05f);  // the racer's blob on the step
  EXPECT_NEAR(heights[1], 0, 0.05f);  // the flyer's, through the water onto the ground
  EXPECT_NEAR(heights[2], 1, 0.05f);  // the splash on the step
  // The flyer is higher: its blob is fainter.
  EXPECT_LT(list.instances()[list.groundMarks()[0].firstInstance + 1].tint.a,
            list.instances()[list.groundMarks()[0].firstInstance].tint.a);

  float y = 0;
  // x = 30 lies off the slab, which ends at 10. x = 8 is on the slab but clear of the water, which
  // covers 4 to 6.
  EXPECT_FALSE(list.groundBelow({30, 5, 20}, 10, y));
  EXPECT_TRUE(list.groundBelow({8, 5, 20}, 10, y));
  EXPECT_FLOAT_EQ(y, 0);
}

TEST_F(DrawListTest, ParticlesInViewComeFarthestFirstFacingTheCamera) {
  auto& dust = engine.createObject("dust").addComponent<ParticleSystem>();
  // With no automatic emission and no speed, the only particles are those emitted below, and each
  // stays where it was born even after the emitter has moved on.
  dust.rateOverTime = 0;
  dust.startSpeed = 0;
  for (float z : {10.0f, 30.0f, -5.0f, 20.0f}) {
    dust.transform().setPosition({0, 0, z});
    dust.emit(1);
  }
  list.gather(engine.system<RenderWorld>());
  list.build(*camera, engine.system<AnimationSystem>().particleSystems());
  const auto& v = list.particleVertices();
  // Each particle is two triangles, six vertices, so three particles give 18 and start at indices
  // 0, 6 and 12.
  ASSERT_EQ(v.size(), 18u);  // the one behind the camera is left out
  EXPECT_FLOAT_EQ(v[0].position.z, 30);
  EXPECT_FLOAT_EQ(v[6].position.z, 20);
  EXPECT_FLOAT_EQ(v[12].position.z, 10);
  // Unit size, square to the view: corners half a unit off the centre in x and y.
  EXPECT_FLOAT_EQ(v[0].position.x, -0.5f);
  EXPECT_FLOAT_EQ(v[2].position.y, 0.5f);

  dust.gameObject().setLayer(3);
  camera->setCullingMask(~(1u << 3));
  // No second gather is needed: the particle systems are handed to build directly, and their layer
  // is checked there against the camera's mask.
  list.build(*camera, engine.system<AnimationSystem>().particleSystems());
  EXPECT_TRUE(list.particleVertices().empty());
}
