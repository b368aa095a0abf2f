/*
 * Builds a Box2D world from a scene description and steps it, so its cost and state can be
 * compared with the project's own solver. The constructor adds boxes, ropes and balls in that
 * order, and the world owns every body and joint it creates. The class keeps plain pointers to the
 * balls and to each rope's joints, and the two measuring methods read these after stepping. Both
 * take the first rope in the description as the top one.
 */
#include "box2d_scene.h"

#include <cmath>

#include <algorithm>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "rope/rope_blueprint.h"

namespace {

constexpr float kFriction = 0.4f;  // the same as our world's default
// Rope links never collide with each other (neighbours overlap at rest).
constexpr int16 kRopeGroup = -1;

// Box2D computes mass as density times area, so dividing by the disc's area gives the body the
// wanted mass: mass 1 at radius 0.5 has area 0.785 and needs density 1.27.
float DensityFor(float mass, float radius) {
  return mass / (std::numbers::pi_v<float> * radius * radius);
}

}  // namespace

Box2dScene::Box2dScene(const rope::testing::SceneDesc& desc)
    : world_(b2Vec2(desc.gravity.x, desc.gravity.y)), dt_(desc.dt) {
  world_.SetAllowSleeping(false);
  for (const physics::BoxDef& box : desc.boxes) {
    AddBox(box);
  }
  for (const rope::testing::RopeDesc& rope : desc.ropes) {
    AddRope(rope);
  }
  for (const physics::SphereDef& ball : desc.balls) {
    AddBall(ball);
  }
}

void Box2dScene::Step() { world_.Step(dt_, kVelocityIterations, kPositionIterations); }

void Box2dScene::AddBox(const physics::BoxDef& box) {
  b2BodyDef def;
  def.position.Set(box.center.x, box.center.y);
  def.angle = glm::roll(box.rotation);
  b2Body* body = world_.CreateBody(&def);
  b2PolygonShape shape;
  shape.SetAsBox(box.halfExtents.x, box.halfExtents.y);
  body->CreateFixture(&shape, 0.0f)->SetFriction(kFriction);
}

void Box2dScene::AddBall(const physics::SphereDef& ball) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(ball.position.x, ball.position.y);
  def.linearVelocity.Set(ball.velocity.x, ball.velocity.y);
  b2Body* body = world_.CreateBody(&def);
  b2CircleShape shape;
  shape.m_radius = ball.radius;
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = DensityFor(ball.mass > 0.0f ? ball.mass : physics::kDefaultSolveMass, ball.radius);
  fixture.friction = kFriction;
  body->CreateFixture(&fixture);
  balls_.push_back(body);
}

int Box2dScene::BallsThroughTopRope(float wallX) const {
  // Starting at 0 caps the threshold: a rope entirely above y = 0 still gives 0.
  float y = 0.0f;
  for (const b2DistanceJoint* joint : ropeJoints_.front()) {
    y = std::min(y, std::min(joint->GetAnchorA().y, joint->GetAnchorB().y));
  }
  int outside = 0;
  for (const b2Body* ball : balls_) {
    const b2Vec2 p = ball->GetPosition();
    // The two tests are joined by "or" before the choice, so a ball that is both too low and past
    // a wall counts once.
    outside += p.y < y || std::fabs(p.x) > wallX ? 1 : 0;
  }
  return outside;
}

void Box2dScene::AddRope(const rope::testing::RopeDesc& desc) {
  const rope::RopeBlueprint blueprint(desc.blueprint);
  const auto positions = blueprint.Positions();
  std::vector<b2Body*> links;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const bool end = i == 0 || i + 1 == positions.size();
    glm::vec3 p = desc.position + positions[i];
    // The end links sit exactly on the anchors, whatever the blueprint's offsets say, and being
    // static they hold the rope up.
    if (end) {
      p = i == 0 ? desc.firstAnchor : desc.secondAnchor;
    }
    b2BodyDef def;
    def.type = end ? b2_staticBody : b2_dynamicBody;
    def.fixedRotation = true;
    def.position.Set(p.x, p.y);
    b2Body* body = world_.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = blueprint.Thickness();
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = DensityFor(blueprint.ParticleMass(), blueprint.Thickness());
    fixture.friction = kFriction;
    // All ropes share this negative group, so links of different ropes pass through each other
    // too.
    fixture.filter.groupIndex = kRopeGroup;
    body->CreateFixture(&fixture);
    links.push_back(body);
  }
  std::vector<b2DistanceJoint*> joints;
  for (std::size_t i = 0; i + 1 < links.size(); ++i) {
    b2DistanceJointDef def;
    def.Initialize(links[i], links[i + 1], links[i]->GetPosition(), links[i + 1]->GetPosition());
    // Initialize took the length from the bodies' current distance; the blueprint's rest length
    // replaces it, and equal minimum and maximum leave no slack range. Element i must join
    // particles i and i + 1.
    def.length = def.minLength = def.maxLength = blueprint.Elements()[i].restLength;
    def.collideConnected = false;
    joints.push_back(static_cast<b2DistanceJoint*>(world_.CreateJoint(&def)));
  }
  ropeJoints_.push_back(std::move(joints));
}

float Box2dScene::TopRopeStrain() const {
  float strain = 0.0f;
  if (ropeJoints_.empty()) {
    return strain;
  }
  for (const b2DistanceJoint* joint : ropeJoints_.front()) {
    const b2Vec2 delta = joint->GetAnchorB() - joint->GetAnchorA();
    // A joint of rest length 0.10 now spanning 0.12 gives 0.2; compressed joints give negative
    // values, which the starting 0 hides.
    strain = std::max(strain, delta.Length() / joint->GetLength() - 1.0f);
  }
  return strain;
}
