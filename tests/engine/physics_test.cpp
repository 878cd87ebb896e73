// 2D physics: bodies and nodes in step, point queries, lifetimes, and the pile of thin pieces
// the game stands on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/world.h"

namespace {

using engine::BodyType;
using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::Node;
using engine::PhysicsWorld;
using engine::RigidBody2D;
using engine::Vec2;
using Json = nlohmann::json;

// Shorter than the 1/50 s physics step, so frames and steps do not line up: one second is 60
// frames but 50 steps, and a given frame may run no step.
constexpr double kFrame = 1.0 / 60.0;

// A headless world with physics installed, the way the game builds it.
struct Sim {
  // The types must be registered before a scene document names them, and the physics service and
  // system are in place before the first scene exists, so components created later find them.
  Sim() {
    engine::RegisterPhysicsTypes(registry);
    world.GetServices().physics = &physics;
    world.AddSystem(&physics);
    world.CreateEmptyScene("Test");
  }
  Node& Spawn(const char* document) { return world.Instantiate(Json::parse(document)); }
  void Run(double seconds) {
    // The division may land just under a whole number, and a plain cast would then drop a frame.
    // Rounding first keeps 0.5 s at 30 frames and 0.1 s at 6.
    for (int f = 0; f < static_cast<int>(std::lround(seconds / kFrame)); ++f) world.RunFrame(kFrame);
  }
  // The world is built from the registry and physics from the world, so this order is needed.
  // Teardown runs backwards and takes physics down first, while the world may still hold nodes.
  engine::TypeRegistry registry;
  engine::World world{registry};
  PhysicsWorld physics{world};
};

class PhysicsTest : public ::testing::Test {
 protected:
  Sim sim;
};

// --- motion ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, GravityScaleSetsHowFastABodyFalls) {
  struct Case {
    float scale;
    bool setByCode;  // made with scale 1, changed through SetGravityScale
  };
  // Scale 0.5 appears twice so that the file field and SetGravityScale are held to the same fall.
  // Scale 0 leaves a tolerance of just 1e-4, so that ball has to hang still.
  const Case cases[] = {{1.0f, false}, {0.5f, false}, {0.5f, true}, {0.0f, false}};
  for (const Case& c : cases) {
    Json doc = Json::parse(R"({"name": "Ball", "position": [0, 20],
        "components": [{"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.25}]})");
    if (!c.setByCode) doc["components"][0]["gravityScale"] = c.scale;
    Node& ball = sim.world.Instantiate(doc);
    if (c.setByCode) ball.GetComponent<RigidBody2D>()->SetGravityScale(c.scale);
    sim.Run(1.0);
    // Worked for scale 1: the exact drop is 4.905. Fifty steps of 0.02 s that update speed before
    // position give 9.81 * 0.0004 * 1275 = 5.003, about 2 % more, inside the 0.4905 allowed.
    const float fallen = 20.0f - ball.WorldPosition().y;
    // Half of g t^2 after one second, within what 50 discrete steps add.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * c.scale, 0.05f * 9.81f * c.scale + 1e-4f)
        << "scale " << c.scale << (c.setByCode ? " set by code" : " from file");
    EXPECT_NEAR(ball.GetComponent<RigidBody2D>()->Velocity().y, -9.81f * c.scale, 0.05f * 9.81f + 1e-4f);
    ball.Destroy();
    sim.world.RunFrame(0.0);
  }
}

TEST_F(PhysicsTest, StaticStaysAndKinematicMovesOnlyByItsVelocity) {
  Node& wall = sim.Spawn(R"({"name": "Wall", "position": [1, 3], "rotation": 30,
      "components": [{"type": "RigidBody2D", "bodyType": "static"}, {"type": "BoxCollider2D"}]})");
  Node& lift = sim.Spawn(R"({"name": "Lift", "position": [-4, 3],
      "components": [{"type": "RigidBody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D"}]})");
  lift.GetComponent<RigidBody2D>()->SetVelocity({0.0f, 1.0f});
  // Read after both spawns and before a frame runs, so a later change can only come from the run
  // itself.
  const std::uint64_t wallVersion = wall.TransformVersion();
  sim.Run(1.0);
  EXPECT_EQ(wall.WorldPosition(), (Vec2{1, 3}));
  EXPECT_FLOAT_EQ(wall.WorldRotation(), 30.0f);
  EXPECT_EQ(wall.TransformVersion(), wallVersion) << "a static body never writes its node";
  EXPECT_NEAR(lift.WorldPosition().x, -4.0f, 1e-5f);
  // One unit per second takes y from 3 to 4. The margin of 0.03 covers a single 0.02 step more or
  // less.
  EXPECT_NEAR(lift.WorldPosition().y, 4.0f, 0.03f);
}

TEST_F(PhysicsTest, FreezeRotationKeepsAnOffCentreLandingUpright) {
  // A ledge ending at x = 0; the box lands with its centre past the edge, so it tips over
  // unless its rotation is frozen.
  sim.Spawn(
      R"({"name": "Ledge", "position": [-1.5, -0.1], "components": [{"type": "BoxCollider2D", "size": [3, 0.2]}]})");
  for (const bool freeze : {true, false}) {
    // The box spans x from -0.3 to 0.7, so 0.3 of its width is over the ledge. Its underside
    // starts 0.7 above the ledge's top, which is at 0, and lying flat its centre rests at 0.3.
    Json doc = Json::parse(R"({"name": "Box", "position": [0.2, 1.0],
        "components": [{"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [1, 0.6]}]})");
    doc["components"][0]["freezeRotation"] = freeze;
    Node& box = sim.world.Instantiate(doc);
    sim.Run(2.0);
    if (freeze) {
      EXPECT_EQ(box.WorldRotation(), 0.0f);
      EXPECT_GT(box.WorldPosition().y, 0.25f) << "rests on the ledge";
      EXPECT_FALSE(box.GetComponent<RigidBody2D>()->Awake()) << "at rest it sleeps: its own write-back is no code move";
    } else {
      EXPECT_GT(std::fabs(box.WorldRotation()), 20.0f) << "the case must really tip without the freeze";
    }
    box.Destroy();
    sim.world.RunFrame(0.0);
  }
}

// --- queries ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, OverlapPointFindsTheTopmostColliderOnActiveNodes) {
  // The higher layer is made first, so it wins by layer and not by being the newer one.
  Node& high = sim.Spawn(R"({"name": "High", "position": [0.5, 0], "layer": 2,
      "components": [{"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}]})");
  // Low covers x from -1 to 1 and High from -0.5 to 1.5, both with y from -1 to 1. High is a
  // trigger, so the queries below also show that triggers are found.
  Node& low =
      sim.Spawn(R"({"name": "Low", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]})");
  // Scale 2 turns the radius of 0.5 into 1, so Big covers x from 9 to 11: 10.9 is a hit that an
  // unscaled circle would miss, and 11.1 is outside.
  Node& big = sim.Spawn(R"({"name": "Big", "position": [10, 0], "scale": [2, 2],
      "components": [{"type": "RigidBody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.5}]})");
  Collider2D* lowBox = low.GetComponent<Collider2D>();
  Collider2D* highBox = high.GetComponent<Collider2D>();

  EXPECT_EQ(sim.physics.OverlapPoint({0.8f, 0.5f}), highBox) << "higher layer wins";
  EXPECT_EQ(sim.physics.OverlapPointAll({0.8f, 0.5f}), (std::vector<Collider2D*>{highBox, lowBox}));
  EXPECT_EQ(sim.physics.OverlapPoint({-0.8f, 0.5f}), lowBox);
  EXPECT_EQ(sim.physics.OverlapPoint({0.0f, 1.2f}), nullptr);
  EXPECT_EQ(sim.physics.OverlapPoint({10.9f, 0.0f}), big.GetComponent<Collider2D>()) << "radius grows with scale";
  EXPECT_EQ(sim.physics.OverlapPoint({11.1f, 0.0f}), nullptr);

  high.SetActive(false);
  // Asked before a frame has run: deactivating must take effect at once. The same query after some
  // frames checks that stepping does not bring the collider back.
  EXPECT_EQ(sim.physics.OverlapPoint({0.8f, 0.5f}), lowBox);
  sim.Run(0.1);
  EXPECT_EQ(sim.physics.OverlapPoint({0.8f, 0.5f}), lowBox);
  high.SetActive(true);
  EXPECT_EQ(sim.physics.OverlapPoint({0.8f, 0.5f}), highBox);
}

// --- activity, code moves, composition ---------------------------------------------------------

TEST_F(PhysicsTest, DeactivatedNodeLeavesTheSimulationAndComesBack) {
  Node& ball = sim.Spawn(R"({"name": "Ball", "position": [0, 10],
      "components": [{"type": "RigidBody2D"}, {"type": "CircleCollider2D"}]})");
  auto* body = ball.GetComponent<RigidBody2D>();
  sim.Run(0.5);
  ball.SetActive(false);
  EXPECT_FALSE(body->Simulated());
  const Vec2 parked = ball.WorldPosition();
  sim.Run(0.5);
  EXPECT_EQ(ball.WorldPosition(), parked);
  EXPECT_EQ(sim.physics.OverlapPoint(parked), nullptr);

  ball.SetActive(true);
  EXPECT_TRUE(body->Simulated());
  EXPECT_EQ(sim.physics.OverlapPoint(parked), ball.GetComponent<Collider2D>());
  sim.Run(0.5);
  // From rest, half a second of gravity covers about 1.2 units, so 0.5 is passed whether or not
  // the ball kept its earlier speed.
  EXPECT_LT(ball.WorldPosition().y, parked.y - 0.5f);
}

TEST_F(PhysicsTest, MovingANodeByCodeTeleportsItsBody) {
  Node& ball = sim.Spawn(R"({"name": "Ball", "position": [0, 10],
      "components": [{"type": "RigidBody2D"}, {"type": "CircleCollider2D"}]})");
  Node& post = sim.Spawn(R"({"name": "Post", "position": [0, 0], "components": [{"type": "BoxCollider2D"}]})");
  Node& holder = sim.Spawn(R"({"name": "Holder", "position": [0, 0]})");
  // Carried sits at local (1, 0). When Holder goes to (0, -20), its world place becomes (1, -20)
  // although its local position is untouched.
  Node& carried = sim.world.Instantiate(Json::parse(R"({"name": "Carried", "position": [1, 0],
      "components": [{"type": "RigidBody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})"),
                                        &holder);
  sim.Run(0.2);

  ball.SetWorldPosition({5.0f, 3.0f});
  ball.SetWorldRotation(90.0f);
  post.SetWorldPosition({-5.0f, 0.0f});
  holder.SetWorldPosition({0.0f, -20.0f});  // moves the child's body through its parent
  // Two frames' worth is 0.033 s, longer than the 0.02 s step, so at least one step is sure to run
  // after the moves; a single 1/60 s frame might run none.
  sim.world.RunFrame(kFrame * 2);
  EXPECT_NEAR(ball.WorldPosition().x, 5.0f, 1e-4f);
  // After 0.2 s of falling the ball moves at about 2 units per second, so one step lowers it by
  // about 0.04, inside the margin.
  EXPECT_NEAR(ball.WorldPosition().y, 3.0f, 0.05f) << "fell from the new place, not the old";
  EXPECT_NEAR(ball.WorldRotation(), 90.0f, 1e-3f);
  EXPECT_EQ(sim.physics.OverlapPoint({-5.0f, 0.4f}), post.GetComponent<Collider2D>());
  EXPECT_EQ(sim.physics.OverlapPoint({0.0f, 0.4f}), nullptr);
  EXPECT_EQ(sim.physics.OverlapPoint({1.0f, -20.0f}), carried.GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, CollidersFindTheirBodyWhateverTheOrder) {
  // Collider listed before the body, a compound of child colliders, a body added later.
  Node& first = sim.Spawn(R"({"name": "ColliderFirst", "position": [0, 5],
      "components": [{"type": "BoxCollider2D"}, {"type": "RigidBody2D", "mass": 2}]})");
  Node& compound = sim.Spawn(R"({"name": "Compound", "position": [5, 5], "components": [{"type": "RigidBody2D"}],
      "children": [{"name": "Left", "position": [-1, 0], "components": [{"type": "CircleCollider2D"}]},
                   {"name": "Right", "position": [1, 0], "components": [{"type": "CircleCollider2D"}]}]})");
  // Late has a collider and no body, so the physics world gives it a static one. That makes three:
  // ColliderFirst's, one shared by Compound's two circles, and this.
  Node& late = sim.Spawn(R"({"name": "Late", "position": [-5, 5], "components": [{"type": "BoxCollider2D"}]})");
  EXPECT_EQ(sim.physics.BodyCount(), 3u);
  auto& lateBody = late.AddComponent<RigidBody2D>();
  EXPECT_EQ(sim.physics.BodyCount(), 3u) << "the lone collider's static body gave way";

  auto* firstBody = first.GetComponent<RigidBody2D>();
  EXPECT_EQ(first.GetComponent<Collider2D>()->AttachedBody(), firstBody);
  EXPECT_FLOAT_EQ(firstBody->Mass(), 2.0f) << "the mass field overrides density";
  auto* compoundBody = compound.GetComponent<RigidBody2D>();
  EXPECT_EQ(compound.FindChild("Left")->GetComponent<Collider2D>()->AttachedBody(), compoundBody);
  EXPECT_EQ(compound.FindChild("Right")->GetComponent<Collider2D>()->AttachedBody(), compoundBody);
  // Two circles of radius 0.5 at density 1: pi * 0.25 is about 0.785 for one, 1.571 for both.
  EXPECT_NEAR(compoundBody->Mass(), 2.0f * 3.14159f * 0.25f, 1e-3f);
  EXPECT_EQ(late.GetComponent<Collider2D>()->AttachedBody(), &lateBody);

  sim.Run(0.5);
  for (Node* n : {&first, &compound, &late}) EXPECT_LT(n->WorldPosition().y, 4.0f) << n->name;
  // The body falls without turning, so Right's offset of 1 stays horizontal and x is 5 + 1.
  EXPECT_NEAR(compound.FindChild("Right")->WorldPosition().x, 6.0f, 1e-4f) << "children ride along";
}

TEST_F(PhysicsTest, EveryFieldComesFromTheSceneFileAndGoesBack) {
  // The fractions used here are exact in binary, so they survive the trip through float and back
  // to JSON, and the last check can ask for equality. A value such as 0.1 could come back slightly
  // different.
  const Json components = Json::parse(R"([
      {"type": "RigidBody2D", "bodyType": "kinematic", "gravityScale": 0.5, "freezeRotation": true,
       "mass": 3.0, "linearDamping": 0.25, "angularDamping": 0.75},
      {"type": "BoxCollider2D", "offset": [0.5, -0.25], "friction": 0.75, "bounciness": 0.5, "density": 2.0,
       "isTrigger": true, "size": [1.25, 0.125]},
      {"type": "CircleCollider2D", "offset": [0.0, 1.0], "friction": 0.0, "bounciness": 0.0, "density": 0.5,
       "isTrigger": false, "radius": 0.75}])");
  Node& node = sim.world.Instantiate(Json{{"name", "Full"}, {"components", components}});
  const auto* body = node.GetComponent<RigidBody2D>();
  EXPECT_EQ(body->GetBodyType(), BodyType::Kinematic);
  EXPECT_TRUE(body->FreezeRotation());
  const auto* box = node.GetComponent<BoxCollider2D>();
  EXPECT_EQ(box->Size(), (Vec2{1.25f, 0.125f}));
  EXPECT_EQ(box->Offset(), (Vec2{0.5f, -0.25f}));
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(node.GetComponent<CircleCollider2D>()->Radius(), 0.75f);
  // Compares the whole array: component order counts, as do fields the document set to false or
  // zero. Key order inside an object does not matter to this JSON type.
  EXPECT_EQ(engine::WriteNode(node)["components"], components);
}

// --- lifetimes -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, DestroyingNodesMidRunIsClean) {
  sim.Spawn(R"({"name": "Ground", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [20, 1]}]})");
  std::vector<Node*> stack;
  for (int i = 0; i < 6; ++i) {
    Json doc = Json::parse(
        R"({"name": "Piece", "components": [{"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [1, 0.3]}],
        "children": [{"name": "Knob", "position": [0, 0.2], "components": [{"type": "CircleCollider2D", "radius": 0.1}]}]})");
    // The first piece's underside starts 0.05 above the ground. Centres are 0.6 apart, while a
    // piece with its knob reaches 0.3 up and 0.15 down, so none overlap at the start.
    doc["position"] = {0.0f, 0.2f + 0.6f * static_cast<float>(i)};
    stack.push_back(&sim.world.Instantiate(doc));
  }
  sim.Run(0.5);
  const std::size_t bodies = sim.physics.BodyCount();
  stack[2]->Destroy();                     // a body from the middle of the pile
  stack[4]->FindChild("Knob")->Destroy();  // a collider off a compound
  sim.Run(0.5);
  // One less, not two: Knob was a collider on its piece's body, and that body stays.
  EXPECT_EQ(sim.physics.BodyCount(), bodies - 1);
  // Pieces 3 and 4 began alike, so they differ by the lost knob: pi * 0.1 * 0.1 at density 1,
  // about 0.0314.
  EXPECT_NEAR(stack[4]->GetComponent<RigidBody2D>()->Mass(),
              stack[3]->GetComponent<RigidBody2D>()->Mass() - 3.14159f * 0.01f, 1e-4f)
      << "mass follows the colliders";
  sim.world.CreateEmptyScene("Next");  // the rest goes with the scene
  EXPECT_EQ(sim.physics.BodyCount(), 0u);
}

// A ball with a compound child, for the lifetime cases below.
Node& SpawnBall(engine::World& world) {
  return world.Instantiate(Json::parse(R"({"name": "Ball", "position": [0, 5],
      "components": [{"type": "RigidBody2D"}, {"type": "CircleCollider2D"}],
      "children": [{"name": "Ring", "components": [{"type": "CircleCollider2D", "radius": 1}]}]})"));
}

TEST(PhysicsLifetime, PhysicsWorldMayGoFirstAndTheWorldRunsOn) {
  engine::TypeRegistry registry;
  engine::RegisterPhysicsTypes(registry);
  engine::World world(registry);
  world.CreateEmptyScene("Test");
  // Declared outside the block because the node outlives the physics world and is used again after
  // it.
  Node* ball = nullptr;
  {
    PhysicsWorld physics(world);
    world.GetServices().physics = &physics;
    world.AddSystem(&physics);
    ball = &SpawnBall(world);
    world.RunFrame(0.1);
    physics.Uninstall();
  }
  EXPECT_EQ(world.GetServices().physics, nullptr);
  const Vec2 stopped = ball->WorldPosition();
  world.RunFrame(0.1);
  EXPECT_EQ(ball->WorldPosition(), stopped);
  // Changes of activity and Destroy are calls where a component would normally deal with its
  // physics world; here there is none, and they must still go through.
  ball->SetActive(false);
  ball->SetActive(true);
  ball->FindChild("Ring")->Destroy();
  world.RunFrame(0.1);
  // The World's teardown then destroys the components without a physics world.
}

TEST(PhysicsLifetime, WorldMayGoFirst) {
  engine::TypeRegistry registry;
  engine::RegisterPhysicsTypes(registry);
  // Held by pointer so that it can be ended by hand before physics, against the order of
  // declaration.
  auto world = std::make_unique<engine::World>(registry);
  PhysicsWorld physics(*world);
  world->GetServices().physics = &physics;
  world->AddSystem(&physics);
  world->CreateEmptyScene("Test");
  SpawnBall(*world);
  world->RunFrame(0.1);
  world.reset();  // bodies go with their components
  EXPECT_EQ(physics.BodyCount(), 0u);
}

// --- the pile ---------------------------------------------------------------------------------

struct PileResult {
  Vec2 bottom;
  std::vector<Vec2> positions;  // in drop order
  std::vector<float> rotations;
  float fastest = 0.0f;  // largest linear speed of any piece at the end
};

// Thin toppings dropped one by one onto a bun resting on the counter, spawned each a little
// higher than the last, the way the player builds a burger. Toppings keep their rotation frozen:
// free-turning plates this thin (0.12 against Box2D's 0.005 slop and 0.01 skin) let every layer
// tilt a little within the slop, and 22 such layers on a dynamic bun lean and sway instead of
// settling at 50 steps a second.
PileResult BuildPile() {
  // A private world per call: two calls share no bodies or nodes, which
  // SamePileTwiceEndsExactlyTheSame depends on.
  Sim sim;
  sim.Spawn(R"({"name": "Counter", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [8, 1]}]})");
  Node& bun = sim.Spawn(R"({"name": "Bun", "position": [0, 0.15],
      "components": [{"type": "RigidBody2D", "gravityScale": 0.5}, {"type": "BoxCollider2D", "size": [1.4, 0.3]}]})");
  sim.Run(0.5);

  constexpr int kPieces = 22;
  constexpr int kFramesBetweenDrops = 6;
  const float firstY = 0.3f + 0.06f + 0.04f;  // just above the bun
  std::vector<Node*> pieces;
  // Frame 0 drops the first piece and frame 126 the twenty-second. The frame of the last drop
  // still runs before the loop ends.
  for (int frame = 0; pieces.size() < kPieces; ++frame) {
    if (frame % kFramesBetweenDrops == 0) {
      // i % 3 - 1 cycles through -1, 0 and 1, giving x offsets of -0.02, 0 and 0.02. Heights rise
      // by 0.15 a piece against a thickness of 0.12, so new pieces start clear of the pile; the
      // last begins at 3.55.
      const int i = static_cast<int>(pieces.size());
      Json doc = Json::parse(R"({"name": "Topping", "components": [
          {"type": "RigidBody2D", "gravityScale": 0.5, "freezeRotation": true},
          {"type": "BoxCollider2D", "size": [1.3, 0.12]}]})");
      // A hand is never exactly steady: a few hundredths either way.
      doc["position"] = {0.02f * static_cast<float>(i % 3 - 1), firstY + 0.15f * static_cast<float>(i)};
      pieces.push_back(&sim.world.Instantiate(doc));
    }
    sim.world.RunFrame(kFrame);
  }
  sim.Run(2.0);

  PileResult r;
  r.bottom = bun.WorldPosition();
  for (Node* p : pieces) {
    const auto* body = p->GetComponent<RigidBody2D>();
    r.positions.push_back(p->WorldPosition());
    r.rotations.push_back(p->WorldRotation());
    r.fastest = std::max(r.fastest, body->Velocity().Length());
  }
  return r;
}

TEST(PhysicsPile, ThinPiecesSettleIntoOneStandingPile) {
  const PileResult pile = BuildPile();
  ASSERT_EQ(pile.positions.size(), 22u);
  // The bun is 0.3 tall, a topping 0.12, and Box2D keeps a skin of about 0.01 on each.
  EXPECT_NEAR(pile.positions[0].y - pile.bottom.y, 0.15f + 0.06f + 0.01f, 0.02f) << "first piece is on the bun";
  for (std::size_t i = 0; i < pile.positions.size(); ++i) {
    const Vec2 p = pile.positions[i];
    EXPECT_NEAR(p.x, pile.bottom.x, 0.05f) << "piece " << i << " slid off the pile";
    EXPECT_EQ(pile.rotations[i], 0.0f) << "piece " << i;
    if (i == 0) continue;
    // A resting pair is 0.12 + 0.01 = 0.13 apart, within the allowed 0.09 to 0.16. A piece that
    // slid past its neighbour would give a smaller or negative gap.
    const float gap = p.y - pile.positions[i - 1].y;
    EXPECT_GT(gap, 0.09f) << "piece " << i << " is not on top of the one dropped before it";
    EXPECT_LT(gap, 0.16f) << "piece " << i << " floats above the one below";
  }
  // Box2D's own sleep threshold is 0.01; a 22-high stack still breathes a few hundredths
  // (well under a millimetre a step) for a while after the last landing.
  EXPECT_LT(pile.fastest, 0.05f);
}

TEST(PhysicsPile, SamePileTwiceEndsExactlyTheSame) {
  const PileResult a = BuildPile();
  const PileResult b = BuildPile();
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (std::size_t i = 0; i < a.positions.size(); ++i) {
    // No tolerance: the same inputs in the same order must give the same floats, so state leaking
    // from the first run into the second would show here.
    EXPECT_EQ(a.positions[i], b.positions[i]) << "piece " << i;
    EXPECT_EQ(a.rotations[i], b.rotations[i]) << "piece " << i;
  }
}

}  // namespace
