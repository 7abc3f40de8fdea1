#include "engine/physics/Intersection.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <limits>

namespace Engine::Intersection
{
namespace
{
constexpr float Infinity = std::numeric_limits<float>::infinity();

float Dot(const Vector3& a, const Vector3& b)
{
    return Vector3::Dot(a, b);
}

// Box frame: coordinates along the box's own axes, relative to its centre.
Vector3 ToLocalDirection(const Shape& box, const Vector3& v)
{
    return {Dot(v, box.axisX), Dot(v, box.axisY), Dot(v, box.axisZ)};
}
Vector3 ToLocalPoint(const Shape& box, const Vector3& p)
{
    return ToLocalDirection(box, p - box.center);
}
Vector3 ToWorldDirection(const Shape& box, const Vector3& v)
{
    return box.axisX * v.x + box.axisY * v.y + box.axisZ * v.z;
}
Vector3 ToWorldPoint(const Shape& box, const Vector3& p)
{
    return box.center + ToWorldDirection(box, p);
}

Vector3 AxisVector(int axis, float sign)
{
    Vector3 v;
    v[axis] = sign;
    return v;
}

// Ray against a sphere; t is the entry distance, n the outward normal there.
bool RaySphere(const Vector3& center, float radius, const Vector3& o, const Vector3& d, float maxDistance,
               float& t, Vector3& n)
{
    const Vector3 m = o - center;
    const float b = Dot(m, d);
    const float c = Dot(m, m) - radius * radius;
    if (c > 0.0f && b > 0.0f) return false;
    // The discriminant from the closest approach keeps its precision for far origins.
    const Vector3 v = m - d * b;
    const float disc = radius * radius - Dot(v, v);
    if (disc < 0.0f) return false;
    const float entry = -b - std::sqrt(disc);
    if (entry < 0.0f || entry > maxDistance) return false;
    t = entry;
    n = radius > 0.0f ? (m + d * entry) / radius : -d;
    return true;
}

// Ray against a capsule whose segment ends are a and b. The caller knows the origin is outside.
bool RayCapsuleFromOutside(const Vector3& a, const Vector3& b, float radius, const Vector3& o,
                           const Vector3& d, float maxDistance, float& t, Vector3& n)
{
    const Vector3 ab = b - a;
    const float length2 = Dot(ab, ab);
    if (length2 <= 1e-12f) return RaySphere(a, radius, o, d, maxDistance, t, n);

    float best = Infinity;
    Vector3 bestNormal;
    const float length = std::sqrt(length2);
    const Vector3 u = ab / length;
    const Vector3 m = o - a;
    const float md = Dot(m, u);
    const float dd = Dot(d, u);
    const Vector3 mp = m - u * md;
    const Vector3 dp = d - u * dd;
    const float qa = Dot(dp, dp);
    const float qb = Dot(mp, dp);
    const float qc = Dot(mp, mp) - radius * radius;
    // Only an origin outside the infinite cylinder that moves towards its axis can enter the side; an origin
    // inside it (beyond an end) enters through a cap sphere first.
    if (qa > 1e-12f && qc > 0.0f && qb < 0.0f)
    {
        const Vector3 w = mp - dp * (qb / qa);
        const float disc = radius * radius - Dot(w, w);
        if (disc >= 0.0f)
        {
            const float entry = (-qb - std::sqrt(disc * qa)) / qa;
            const float s = md + entry * dd;
            if (entry >= 0.0f && s >= 0.0f && s <= length)
            {
                best = entry;
                bestNormal = radius > 0.0f ? (mp + dp * entry) / radius : -d;
            }
        }
    }
    float ts;
    Vector3 ns;
    if (RaySphere(a, radius, o, d, std::min(best, maxDistance), ts, ns) && ts < best)
    {
        best = ts;
        bestNormal = ns;
    }
    if (RaySphere(b, radius, o, d, std::min(best, maxDistance), ts, ns) && ts < best)
    {
        best = ts;
        bestNormal = ns;
    }
    if (best == Infinity || best > maxDistance) return false;
    t = best;
    n = bestNormal;
    return true;
}

// Slab test of a ray in box space against the box of half sizes h. Returns the entry distance (negative when
// the origin is inside), the exit distance and the axis and side of the entry face. The three axes go in
// one four-lane pass without branches (one division for all three); each lane computes what a scalar
// test would, so the answers are the same to the bit: the entry axis is the lowest one that enters last,
// an axis the ray runs parallel to takes no part unless the origin lies outside its slab, and a NaN
// distance (a vanishing direction meeting a plane through the origin) takes no part either.
// Lanes x, y, z and 0.
inline bool RaySlabs(__m128 h, __m128 o, __m128 d, float& tEnter, float& tExit, int& axis, float& sign)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 minusH = _mm_xor_ps(h, _mm_set1_ps(-0.0f));
    // Lane 3 and the parallel axes: no limit.
    const __m128 parallel = _mm_or_ps(_mm_cmpeq_ps(d, zero), _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1)));
    const __m128 outside = _mm_and_ps(parallel, _mm_or_ps(_mm_cmplt_ps(o, minusH), _mm_cmpgt_ps(o, h)));
    if (_mm_movemask_ps(outside) != 0) return false;
    const __m128 inv = _mm_div_ps(_mm_set1_ps(1.0f), _mm_or_ps(d, _mm_and_ps(parallel, _mm_set1_ps(1.0f))));
    const __m128 backwards = _mm_cmplt_ps(inv, zero);
    const __m128 nearPlane = _mm_or_ps(_mm_and_ps(backwards, h), _mm_andnot_ps(backwards, minusH));
    const __m128 farPlane = _mm_or_ps(_mm_and_ps(backwards, minusH), _mm_andnot_ps(backwards, h));
    __m128 t1 = _mm_mul_ps(_mm_sub_ps(nearPlane, o), inv);
    __m128 t2 = _mm_mul_ps(_mm_sub_ps(farPlane, o), inv);
    const __m128 skip1 = _mm_or_ps(parallel, _mm_cmpunord_ps(t1, t1));
    const __m128 skip2 = _mm_or_ps(parallel, _mm_cmpunord_ps(t2, t2));
    const __m128 low = _mm_set1_ps(-Infinity);
    const __m128 high = _mm_set1_ps(Infinity);
    t1 = _mm_or_ps(_mm_and_ps(skip1, low), _mm_andnot_ps(skip1, t1));
    t2 = _mm_or_ps(_mm_and_ps(skip2, high), _mm_andnot_ps(skip2, t2));
    __m128 lastIn = _mm_max_ps(t1, _mm_shuffle_ps(t1, t1, _MM_SHUFFLE(2, 3, 0, 1)));
    lastIn = _mm_max_ps(lastIn, _mm_shuffle_ps(lastIn, lastIn, _MM_SHUFFLE(1, 0, 3, 2)));
    __m128 firstOut = _mm_min_ps(t2, _mm_shuffle_ps(t2, t2, _MM_SHUFFLE(2, 3, 0, 1)));
    firstOut = _mm_min_ps(firstOut, _mm_shuffle_ps(firstOut, firstOut, _MM_SHUFFLE(1, 0, 3, 2)));
    if (_mm_comigt_ss(lastIn, firstOut)) return false;
    // Each bound is read from the lowest lane that holds it, as a scalar loop over the axes would keep it
    // (which matters only for the sign of a zero). A lane still at minus infinity never entered.
    alignas(16) float enters[4];
    alignas(16) float exits[4];
    _mm_store_ps(enters, t1);
    _mm_store_ps(exits, t2);
    tExit = exits[__builtin_ctz(static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(t2, firstOut))))];
    const int entering = _mm_movemask_ps(_mm_and_ps(_mm_cmpeq_ps(t1, lastIn), _mm_cmpgt_ps(t1, low)));
    if (entering == 0)
    {
        tEnter = -Infinity;
        axis = -1;
        sign = 0.0f;
        return true;
    }
    axis = __builtin_ctz(static_cast<unsigned>(entering));
    tEnter = enters[axis];
    sign = ((_mm_movemask_ps(backwards) >> axis) & 1) != 0 ? 1.0f : -1.0f;
    return true;
}

bool RaySlabs(const Vector3& h, const Vector3& o, const Vector3& d, float& tEnter, float& tExit, int& axis,
              float& sign)
{
    return RaySlabs(_mm_setr_ps(h.x, h.y, h.z, 0.0f), _mm_setr_ps(o.x, o.y, o.z, 0.0f),
                    _mm_setr_ps(d.x, d.y, d.z, 0.0f), tEnter, tExit, axis, sign);
}

bool RayBox(const Shape& box, const Vector3& origin, const Vector3& direction, float maxDistance,
            ShapeHit& hit)
{
    // Into box space with the box's axes as the rows of a matrix, three dot products at once, each summed in
    // the order Vector3::Dot sums it.
    const __m128 rowX = _mm_setr_ps(box.axisX.x, box.axisY.x, box.axisZ.x, 0.0f);
    const __m128 rowY = _mm_setr_ps(box.axisX.y, box.axisY.y, box.axisZ.y, 0.0f);
    const __m128 rowZ = _mm_setr_ps(box.axisX.z, box.axisY.z, box.axisZ.z, 0.0f);
    auto local = [&](const Vector3& v)
    {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(v.x), rowX), _mm_mul_ps(_mm_set1_ps(v.y), rowY)),
                          _mm_mul_ps(_mm_set1_ps(v.z), rowZ));
    };
    float tEnter;
    float tExit;
    int axis;
    float sign;
    if (!RaySlabs(_mm_setr_ps(box.halfExtents.x, box.halfExtents.y, box.halfExtents.z, 0.0f),
                  local(origin - box.center), local(direction), tEnter, tExit, axis, sign))
        return false;
    if (axis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
    hit.distance = tEnter;
    hit.point = origin + direction * tEnter;
    hit.normal = ToWorldDirection(box, AxisVector(axis, sign));
    return true;
}

float SqrDistancePointBoxLocal(const Vector3& h, const Vector3& p)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float excess = std::fabs(p[i]) - h[i];
        if (excess > 0.0f) sum += excess * excess;
    }
    return sum;
}

// Interval of t where s * (o + t d) >= h along one axis, clipped into [lo, hi]; false when empty.
bool ClipBeyond(float o, float d, float s, float h, float& lo, float& hi)
{
    const float a = s * d;
    const float b = h - s * o;
    if (a == 0.0f) return b <= 0.0f;
    const float t = b / a;
    if (a > 0.0f)
        lo = std::max(lo, t);
    else
        hi = std::min(hi, t);
    return lo <= hi;
}

// A sphere of radius r moving through box space meets the box where its centre enters the box rounded by r:
// the union of the box grown by r along one axis at a time and of the twelve edge capsules of radius r.
bool SphereCastBox(const Shape& box, const Vector3& origin, float r, const Vector3& direction,
                   float maxDistance, ShapeHit& hit)
{
    const Vector3& h = box.halfExtents;
    const Vector3 o = ToLocalPoint(box, origin);
    const Vector3 d = ToLocalDirection(box, direction);
    if (SqrDistancePointBoxLocal(h, o) < r * r) return false;

    const Vector3 fat = h + Vector3{r, r, r};
    float tEnter;
    float tExit;
    int axis;
    float sign;
    if (!RaySlabs(fat, o, d, tEnter, tExit, axis, sign) || axis < 0 || tExit < 0.0f || tEnter > maxDistance)
        return false;

    float best = Infinity;
    Vector3 normal;
    if (tEnter >= 0.0f)
    {
        // Entering the grown box through the middle of a face is entering the rounded box there.
        const Vector3 p = o + d * tEnter;
        int outside = 0;
        for (int i = 0; i < 3; ++i)
            if (i != axis && std::fabs(p[i]) > h[i]) ++outside;
        if (outside == 0)
        {
            best = tEnter;
            normal = AxisVector(axis, sign);
        }
    }
    if (best == Infinity)
    {
        for (int j = 0; j < 3; ++j)
        {
            Vector3 grown = h;
            grown[j] += r;
            float te;
            float tx;
            int ax;
            float sg;
            if (RaySlabs(grown, o, d, te, tx, ax, sg) && ax >= 0 && te >= 0.0f && te < best)
            {
                best = te;
                normal = AxisVector(ax, sg);
            }
        }
        // Only the edges whose outer quadrant the ray crosses before the best time so far can be met first.
        for (int k = 0; k < 3; ++k)
        {
            const int i = (k + 1) % 3;
            const int j = (k + 2) % 3;
            for (int corner = 0; corner < 4; ++corner)
            {
                const float si = (corner & 1) ? 1.0f : -1.0f;
                const float sj = (corner & 2) ? 1.0f : -1.0f;
                float lo = std::max(tEnter, 0.0f);
                float hi = std::min({tExit, best, maxDistance});
                if (lo > hi || !ClipBeyond(o[i], d[i], si, h[i], lo, hi) ||
                    !ClipBeyond(o[j], d[j], sj, h[j], lo, hi))
                    continue;
                Vector3 a;
                a[i] = si * h[i];
                a[j] = sj * h[j];
                a[k] = -h[k];
                Vector3 b = a;
                b[k] = h[k];
                float tc;
                Vector3 nc;
                if (RayCapsuleFromOutside(a, b, r, o, d, std::min(best, maxDistance), tc, nc) && tc < best)
                {
                    best = tc;
                    normal = nc;
                }
            }
        }
    }
    if (best == Infinity || best > maxDistance) return false;
    hit.distance = best;
    const Vector3 centerAtHit = o + d * best;
    hit.point = ToWorldPoint(box, centerAtHit - normal * r);
    hit.normal = ToWorldDirection(box, normal);
    return true;
}

// Segment against box, in box space: the squared distance is convex and piecewise quadratic in the segment
// parameter, with pieces bounded where a coordinate crosses a face plane, so each piece is minimised exactly.
float SqrDistanceSegmentBoxLocal(const Vector3& h, const Vector3& p, const Vector3& q)
{
    const Vector3 d = q - p;
    float cuts[8];
    int count = 0;
    cuts[count++] = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        if (d[i] == 0.0f) continue;
        for (const float plane : {-h[i], h[i]})
        {
            const float t = (plane - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    cuts[count++] = 1.0f;
    // At most eight cuts; an insertion sort keeps them in order without a library call.
    for (int a = 1; a < count; ++a)
        for (int b = a; b > 0 && cuts[b - 1] > cuts[b]; --b)
            std::swap(cuts[b - 1], cuts[b]);
    float best = Infinity;
    for (int c = 0; c + 1 < count; ++c)
    {
        const float t0 = cuts[c];
        const float t1 = cuts[c + 1];
        const float mid = 0.5f * (t0 + t1);
        // On this piece each coordinate is below, inside or above its slab throughout.
        float qa = 0.0f;
        float qb = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            const float x = p[i] + d[i] * mid;
            if (x > h[i] || x < -h[i])
            {
                const float face = x > h[i] ? h[i] : -h[i];
                qa += d[i] * d[i];
                qb += d[i] * (p[i] - face);
            }
        }
        const float t = qa > 0.0f ? std::clamp(-qb / qa, t0, t1) : t0;
        best = std::min({best, SqrDistancePointBoxLocal(h, p + d * t),
                         SqrDistancePointBoxLocal(h, p + d * t0), SqrDistancePointBoxLocal(h, p + d * t1)});
    }
    return best;
}

bool BoxesOverlap(const Shape& a, const Shape& b)
{
    const Vector3 axesA[3] = {a.axisX, a.axisY, a.axisZ};
    const Vector3 axesB[3] = {b.axisX, b.axisY, b.axisZ};
    float rot[3][3];
    float absRot[3][3];
    // The small term keeps parallel edge pairs, whose cross product vanishes, from giving false separations.
    constexpr float epsilon = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            rot[i][j] = Dot(axesA[i], axesB[j]);
            absRot[i][j] = std::fabs(rot[i][j]) + epsilon;
        }
    const Vector3 tw = b.center - a.center;
    const float t[3] = {Dot(tw, axesA[0]), Dot(tw, axesA[1]), Dot(tw, axesA[2])};
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i)
    {
        const float rb = eb.x * absRot[i][0] + eb.y * absRot[i][1] + eb.z * absRot[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j)
    {
        const float ra = ea.x * absRot[0][j] + ea.y * absRot[1][j] + ea.z * absRot[2][j];
        if (std::fabs(t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i)
    {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absRot[i2][j] + ea[i2] * absRot[i1][j];
            const float rb = eb[j1] * absRot[i][j2] + eb[j2] * absRot[i][j1];
            if (std::fabs(t[i2] * rot[i1][j] - t[i1] * rot[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}
} // namespace

float SqrDistancePointSegment(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const Vector3 ab = b - a;
    const float length2 = Dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).SqrMagnitude();
}

float SqrDistanceSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2)
{
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = Dot(d1, d1);
    const float e = Dot(d2, d2);
    const float f = Dot(d2, r);
    constexpr float tiny = 1e-12f;
    float s = 0.0f;
    float t = 0.0f;
    if (a <= tiny && e <= tiny) return Dot(r, r);
    if (a <= tiny)
    {
        t = std::clamp(f / e, 0.0f, 1.0f);
    }
    else
    {
        const float c = Dot(d1, r);
        if (e <= tiny)
        {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        }
        else
        {
            const float b = Dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > tiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f)
            {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return (p1 + d1 * s - (p2 + d2 * t)).SqrMagnitude();
}

float SqrDistancePointShape(const Shape& shape, const Vector3& p)
{
    switch (shape.kind)
    {
    case Shape::Kind::Sphere:
    {
        const float d = std::max(Vector3::Distance(p, shape.center) - shape.radius, 0.0f);
        return d * d;
    }
    case Shape::Kind::Capsule:
    {
        const float d = std::max(
            std::sqrt(SqrDistancePointSegment(p, shape.segmentA, shape.segmentB)) - shape.radius, 0.0f);
        return d * d;
    }
    case Shape::Kind::Box:
        return SqrDistancePointBoxLocal(shape.halfExtents, ToLocalPoint(shape, p));
    }
    return Infinity;
}

float SqrDistanceSegmentBox(const Shape& box, const Vector3& a, const Vector3& b)
{
    return SqrDistanceSegmentBoxLocal(box.halfExtents, ToLocalPoint(box, a), ToLocalPoint(box, b));
}

bool RayShape(const Shape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
              ShapeHit& hit)
{
    float t;
    Vector3 n;
    switch (shape.kind)
    {
    case Shape::Kind::Sphere:
        if (!RaySphere(shape.center, shape.radius, origin, direction, maxDistance, t, n)) return false;
        break;
    case Shape::Kind::Capsule:
        if (SqrDistancePointSegment(origin, shape.segmentA, shape.segmentB) < shape.radius * shape.radius)
            return false;
        if (!RayCapsuleFromOutside(shape.segmentA, shape.segmentB, shape.radius, origin, direction,
                                   maxDistance, t, n))
            return false;
        break;
    case Shape::Kind::Box:
        return RayBox(shape, origin, direction, maxDistance, hit);
    default:
        return false;
    }
    hit.distance = t;
    hit.point = origin + direction * t;
    hit.normal = n;
    return true;
}

bool SphereCastShape(const Shape& shape, const Vector3& origin, float radius, const Vector3& direction,
                     float maxDistance, ShapeHit& hit)
{
    float t;
    Vector3 n;
    switch (shape.kind)
    {
    case Shape::Kind::Sphere:
        if (!RaySphere(shape.center, shape.radius + radius, origin, direction, maxDistance, t, n))
            return false;
        break;
    case Shape::Kind::Capsule:
    {
        const float grown = shape.radius + radius;
        if (SqrDistancePointSegment(origin, shape.segmentA, shape.segmentB) < grown * grown) return false;
        if (!RayCapsuleFromOutside(shape.segmentA, shape.segmentB, grown, origin, direction, maxDistance, t,
                                   n))
            return false;
        break;
    }
    case Shape::Kind::Box:
        return SphereCastBox(shape, origin, radius, direction, maxDistance, hit);
    default:
        return false;
    }
    hit.distance = t;
    hit.point = origin + direction * t - n * radius;
    hit.normal = n;
    return true;
}

bool SphereOverlapsShape(const Shape& shape, const Vector3& center, float radius)
{
    switch (shape.kind)
    {
    case Shape::Kind::Sphere:
    {
        const float sum = shape.radius + radius;
        return (center - shape.center).SqrMagnitude() <= sum * sum;
    }
    case Shape::Kind::Capsule:
    {
        const float sum = shape.radius + radius;
        return SqrDistancePointSegment(center, shape.segmentA, shape.segmentB) <= sum * sum;
    }
    case Shape::Kind::Box:
        return SqrDistancePointBoxLocal(shape.halfExtents, ToLocalPoint(shape, center)) <= radius * radius;
    }
    return false;
}

bool ShapesOverlap(const Shape& a, const Shape& b)
{
    using Kind = Shape::Kind;
    if (a.kind == Kind::Sphere) return SphereOverlapsShape(b, a.center, a.radius);
    if (b.kind == Kind::Sphere) return SphereOverlapsShape(a, b.center, b.radius);
    if (a.kind == Kind::Capsule && b.kind == Kind::Capsule)
    {
        const float sum = a.radius + b.radius;
        return SqrDistanceSegmentSegment(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= sum * sum;
    }
    if (a.kind == Kind::Capsule)
        return SqrDistanceSegmentBox(b, a.segmentA, a.segmentB) <= a.radius * a.radius;
    if (b.kind == Kind::Capsule)
        return SqrDistanceSegmentBox(a, b.segmentA, b.segmentB) <= b.radius * b.radius;
    return BoxesOverlap(a, b);
}
} // namespace Engine::Intersection
