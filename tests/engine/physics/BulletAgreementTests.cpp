// Differential tests: our exact queries against Bullet's collision world on the same random shapes.
#if __has_include(<btBulletCollisionCommon.h>)

#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Intersection.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace Engine;

namespace
{
btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

// The same seeded scene of turned boxes, spheres and capsules in both worlds. Each Bullet object's user
// index is the shape's position in _shapes.
class BulletAgreement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::uniform_real_distribution<float> place(-8.0f, 8.0f);
        std::uniform_real_distribution<float> size(0.3f, 1.5f);
        std::uniform_real_distribution<float> angle(0.0f, 360.0f);
        for (int i = 0; i < 60; ++i)
        {
            const Vector3 c{place(_rng), place(_rng), place(_rng)};
            const Quaternion q = Quaternion::Euler(angle(_rng), angle(_rng), angle(_rng));
            Shape s;
            std::unique_ptr<btCollisionShape> bt;
            btTransform transform;
            transform.setIdentity();
            transform.setOrigin(ToBt(c));
            switch (i % 3)
            {
            case 0:
            {
                const Vector3 h{size(_rng), size(_rng), size(_rng)};
                s = Shape::MakeBox(c, h, q);
                bt = std::make_unique<btBoxShape>(ToBt(h));
                transform.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
                _size.push_back(2.0f * std::max({h.x, h.y, h.z}));
                break;
            }
            case 1:
            {
                const float r = size(_rng);
                s = Shape::MakeSphere(c, r);
                bt = std::make_unique<btSphereShape>(r);
                _size.push_back(2.0f * r);
                break;
            }
            default:
            {
                const float r = 0.5f * size(_rng);
                const float half = size(_rng);
                const Vector3 axis = q * Vector3::Up();
                s = Shape::MakeCapsule(c - axis * half, c + axis * half, r);
                // Bullet's capsule lies along its local y, as does ours before the turn.
                bt = std::make_unique<btCapsuleShape>(r, 2.0f * half);
                transform.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
                _size.push_back(2.0f * (r + half));
                break;
            }
            }
            CollisionWorld::ShapeOptions options;
            options.userData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(i));
            _ids.push_back(_world.Add(s, options));
            _shapes.push_back(s);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(bt.get());
            object->setWorldTransform(transform);
            object->setUserIndex(i);
            _peer.addCollisionObject(object.get());
            _btShapes.push_back(std::move(bt));
            _objects.push_back(std::move(object));
        }
        _peer.updateAabbs();
        _world.Optimize();
    }

    void TearDown() override
    {
        for (auto& o : _objects)
            _peer.removeCollisionObject(o.get());
    }

    int IndexOf(ShapeId id) const
    {
        return static_cast<int>(reinterpret_cast<std::uintptr_t>(_world.UserData(id)));
    }

    Vector3 RandomPoint()
    {
        std::uniform_real_distribution<float> place(-10.0f, 10.0f);
        return {place(_rng), place(_rng), place(_rng)};
    }
    Vector3 RandomDirection()
    {
        std::normal_distribution<float> n;
        Vector3 d;
        do
            d = {n(_rng), n(_rng), n(_rng)};
        while (d.SqrMagnitude() < 1e-4f);
        return d.Normalized();
    }

    // Whether the segment from a to b passes within `reach` of an edge of any box.
    bool NearABoxEdge(const Vector3& a, const Vector3& b, float reach) const
    {
        for (const Shape& s : _shapes)
        {
            if (s.kind != Shape::Kind::Box) continue;
            const Vector3 axes[3] = {s.axisX * s.halfExtents.x, s.axisY * s.halfExtents.y,
                                     s.axisZ * s.halfExtents.z};
            for (int k = 0; k < 3; ++k)
                for (int corner = 0; corner < 4; ++corner)
                {
                    const Vector3 offset = axes[(k + 1) % 3] * ((corner & 1) ? 1.0f : -1.0f) +
                                           axes[(k + 2) % 3] * ((corner & 2) ? 1.0f : -1.0f);
                    const Vector3 p = s.center + offset - axes[k];
                    const Vector3 q = s.center + offset + axes[k];
                    if (Intersection::SqrDistanceSegmentSegment(a, b, p, q) < reach * reach) return true;
                }
        }
        return false;
    }
    // Whether the segment from a to b passes within `band` of the silhouette of a sphere or capsule.
    bool Grazes(const Vector3& a, const Vector3& b, float band) const
    {
        for (const Shape& s : _shapes)
        {
            float core;
            if (s.kind == Shape::Kind::Sphere)
                core = Intersection::SqrDistancePointSegment(s.center, a, b);
            else if (s.kind == Shape::Kind::Capsule)
                core = Intersection::SqrDistanceSegmentSegment(a, b, s.segmentA, s.segmentB);
            else
                continue;
            if (std::fabs(std::sqrt(core) - s.radius) < band) return true;
        }
        return false;
    }
    // Whether a sphere of `radius` at p overlaps or comes within `gap` of any shape.
    bool WithinOfAShape(const Vector3& p, float radius, float gap) const
    {
        for (const Shape& s : _shapes)
            if (Intersection::SqrDistancePointShape(s, p) < (radius + gap) * (radius + gap)) return true;
        return false;
    }

    std::mt19937 _rng{2024};
    CollisionWorld _world;
    std::vector<ShapeId> _ids;
    std::vector<Shape> _shapes;
    std::vector<float> _size;

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btCollisionWorld _peer{&_dispatcher, &_broadphase, &_config};
    std::vector<std::unique_ptr<btCollisionShape>> _btShapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
};

constexpr int Trials = 4000;
constexpr float Length = 25.0f;
} // namespace

TEST_F(BulletAgreement, RaysAgreeOnHitAndDistance)
{
    int compared = 0;
    int hits = 0;
    int peerFaults = 0;
    for (int i = 0; i < Trials; ++i)
    {
        const Vector3 from = RandomPoint();
        const Vector3 dir = RandomDirection();
        const Vector3 to = from + dir * Length;
        // Bullet rounds box edges by its collision margin, is approximate near an edge and near the
        // silhouette of a round shape, and its ray never hits a shape it starts inside: rays that pass within
        // 0.1 of a box edge, within 0.02 of grazing a sphere or capsule, or start inside a shape are not
        // compared.
        if (WithinOfAShape(from, 0.0f, 1e-3f) || NearABoxEdge(from, to, 0.1f) || Grazes(from, to, 0.02f))
            continue;

        ShapeHit ours;
        const bool ourHit = _world.Raycast({from, dir}, Length, {}, ours);
        // A contact right at the end of the ray may fall either way.
        if (ourHit && ours.distance > Length - 0.05f) continue;
        btCollisionWorld::ClosestRayResultCallback theirs(ToBt(from), ToBt(to));
        _peer.rayTest(ToBt(from), ToBt(to), theirs);
        ++compared;
        const float theirDistance = theirs.m_closestHitFraction * Length;
        if (theirs.hasHit() &&
            (!ourHit || theirDistance < ours.distance - 1e-2f * _size[IndexOf(ours.shape)]))
        {
            // Bullet's default ray method now and then stops short, a little beyond the 0.1 band of an edge.
            // Such a hit is only excused when the point it reports is off the surface of the very shape it
            // names.
            const int named = theirs.m_collisionObject->getUserIndex();
            const Vector3 point{theirs.m_hitPointWorld.x(), theirs.m_hitPointWorld.y(),
                                theirs.m_hitPointWorld.z()};
            const float off = std::sqrt(Intersection::SqrDistancePointShape(_shapes[named], point));
            if (off > 1e-2f * _size[named])
            {
                ++peerFaults;
                continue;
            }
        }
        ASSERT_EQ(ourHit, theirs.hasHit()) << "ray " << i;
        if (!ourHit) continue;
        ++hits;
        EXPECT_NEAR(ours.distance, theirDistance, 1e-2f * _size[IndexOf(ours.shape)]) << "ray " << i;
    }
    // The skip rules must leave a real sample, and the excused answers must stay rare.
    EXPECT_GT(compared, Trials / 2);
    EXPECT_GT(hits, compared / 10);
    EXPECT_LE(peerFaults, compared / 500);
}

TEST_F(BulletAgreement, SphereCastsAgreeOnHitAndDistance)
{
    std::uniform_real_distribution<float> radius(0.1f, 0.6f);
    int compared = 0;
    int hits = 0;
    for (int i = 0; i < Trials; ++i)
    {
        const Vector3 from = RandomPoint();
        const Vector3 dir = RandomDirection();
        const float r = radius(_rng);
        const Vector3 to = from + dir * Length;
        // As for rays: a sphere that starts overlapping (or nearly) is not compared, nor one whose centre
        // passes within its radius plus 0.1 of a box edge, where Bullet's rounded edges differ from exact
        // ones.
        if (WithinOfAShape(from, r, 0.1f) || NearABoxEdge(from, to, r + 0.1f)) continue;

        ShapeHit ours;
        const bool ourHit = _world.SphereCast({from, dir}, r, Length, {}, ours);
        if (ourHit && ours.distance > Length - 0.05f) continue;
        btSphereShape ball(r);
        btTransform start;
        btTransform end;
        start.setIdentity();
        end.setIdentity();
        start.setOrigin(ToBt(from));
        end.setOrigin(ToBt(to));
        btCollisionWorld::ClosestConvexResultCallback theirs(ToBt(from), ToBt(to));
        _peer.convexSweepTest(&ball, start, end, theirs);
        ++compared;
        ASSERT_EQ(ourHit, theirs.hasHit()) << "cast " << i;
        if (!ourHit) continue;
        ++hits;
        EXPECT_NEAR(ours.distance, theirs.m_closestHitFraction * Length, 1e-2f * _size[IndexOf(ours.shape)])
            << "cast " << i;
    }
    EXPECT_GT(compared, Trials / 4);
    EXPECT_GT(hits, compared / 10);
}

TEST_F(BulletAgreement, SphereOverlapsFindTheSameShapes)
{
    struct Collect : btCollisionWorld::ContactResultCallback
    {
        std::set<int> found;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override
        {
            // Some of Bullet's pair algorithms also report close points that do not touch.
            if (point.getDistance() > 0) return 0;
            // One side is the probe (user index -1), the other a scene shape.
            found.insert(
                std::max(a->getCollisionObject()->getUserIndex(), b->getCollisionObject()->getUserIndex()));
            return 0;
        }
    };
    std::uniform_real_distribution<float> radius(0.2f, 2.0f);
    int compared = 0;
    int overlapping = 0;
    std::vector<ShapeId> buffer(64);
    for (int i = 0; i < Trials; ++i)
    {
        const Vector3 c = RandomPoint();
        const float r = radius(_rng);
        // Spheres within 0.1 of touching a shape are where margins decide; they are not compared.
        bool nearSurface = false;
        for (const Shape& s : _shapes)
            nearSurface |= std::fabs(std::sqrt(Intersection::SqrDistancePointShape(s, c)) - r) < 0.1f;
        if (nearSurface) continue;

        const int n = _world.OverlapSphere(c, r, {}, buffer);
        std::set<int> ours;
        for (int k = 0; k < n; ++k)
            ours.insert(IndexOf(buffer[static_cast<std::size_t>(k)]));
        EXPECT_EQ(_world.CheckSphere(c, r, {}), n > 0);

        btSphereShape ball(r);
        btCollisionObject probe;
        probe.setCollisionShape(&ball);
        btTransform t;
        t.setIdentity();
        t.setOrigin(ToBt(c));
        probe.setWorldTransform(t);
        probe.setUserIndex(-1);
        Collect theirs;
        _peer.contactTest(&probe, theirs);
        ++compared;
        overlapping += n > 0;
        ASSERT_EQ(ours, theirs.found) << "sphere " << i;
    }
    EXPECT_GT(compared, Trials / 4);
    EXPECT_GT(overlapping, compared / 10);
}

#endif
