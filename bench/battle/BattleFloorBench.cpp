// The floor of BM_BattleFrame: the least work of the same battle done in plain arrays, with no object model,
// no components and no general collision world. Same lanes, counts, sizes, speeds and pace: every enemy walks
// each 60 Hz frame; at each 0.02 s step every projectile moves, every shape gets its new bounds, the shapes
// go into a uniform grid sorted by one counting pass, and the pairs sharing a cell are tested exactly. Run it
// in the same program run as BM_BattleFrame and divide: the quotient is what the engine's generality costs.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// As the Grunt and projectile templates and BattleFrameBench have them.
constexpr float EnemySpeed = 1.0f;        // units a second, towards -z
constexpr float EnemyRadius = 0.35f;      // trigger capsule along y
constexpr float EnemyHalfSegment = 0.45f; // height 1.6: cap centres 0.45 above and below the centre
constexpr float EnemyCenterY = 0.8f;
constexpr float ProjectileSpeed = 10.0f; // towards +z
constexpr float ProjectileRadius = 0.15f;
constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr float StepSeconds = 0.02f;

struct Box
{
    float minX, minY, minZ, maxX, maxY, maxZ;
};

struct Cell
{
    std::uint32_t bucket;
    std::int32_t x, y, z;
    std::uint32_t shape;
};

class FloorBattle
{
public:
    explicit FloorBattle(int count) : _count(static_cast<std::size_t>(count))
    {
        const int lanes = count > 600 ? 50 : 20;
        for (int i = 0; i < count; ++i)
        {
            const float lane = static_cast<float>(2 * (i % lanes));
            const float row = static_cast<float>(2 * (i / lanes));
            _ex.push_back(lane);
            _ez.push_back(40 + row);
            _px.push_back(lane + 1);
            _py.push_back(0.4f);
            _pz.push_back(0.6f + row);
        }
        _boxes.resize(2 * _count);
        _cells.reserve(16 * _count);
        _sorted.reserve(16 * _count);
    }

    void Frame()
    {
        for (std::size_t i = 0; i < _count; ++i)
            _ez[i] -= EnemySpeed * FrameSeconds;
        _accumulator += FrameSeconds;
        while (_accumulator >= StepSeconds)
        {
            _accumulator -= StepSeconds;
            Step();
        }
    }

    std::int64_t Contacts() const { return _contacts; }

private:
    void Step()
    {
        for (std::size_t i = 0; i < _count; ++i)
            _pz[i] += ProjectileSpeed * StepSeconds;
        // Enemies first (shapes 0 to n - 1), projectiles after.
        for (std::size_t i = 0; i < _count; ++i)
        {
            _boxes[i] = {
                _ex[i] - EnemyRadius, EnemyCenterY - EnemyHalfSegment - EnemyRadius, _ez[i] - EnemyRadius,
                _ex[i] + EnemyRadius, EnemyCenterY + EnemyHalfSegment + EnemyRadius, _ez[i] + EnemyRadius};
            _boxes[_count + i] = {_px[i] - ProjectileRadius, _py[i] - ProjectileRadius,
                                  _pz[i] - ProjectileRadius, _px[i] + ProjectileRadius,
                                  _py[i] + ProjectileRadius, _pz[i] + ProjectileRadius};
        }
        // Cells twice the shapes' mean largest size, as the collision world chooses them.
        const float meanSize = (2 * (EnemyHalfSegment + EnemyRadius) + 2 * ProjectileRadius) / 2;
        const float inverse = 1.0f / (2.0f * meanSize);

        _cells.clear();
        for (std::uint32_t s = 0; s < 2 * _count; ++s)
        {
            const Box& b = _boxes[s];
            const auto x0 = static_cast<std::int32_t>(std::floor(b.minX * inverse));
            const auto x1 = static_cast<std::int32_t>(std::floor(b.maxX * inverse));
            const auto y0 = static_cast<std::int32_t>(std::floor(b.minY * inverse));
            const auto y1 = static_cast<std::int32_t>(std::floor(b.maxY * inverse));
            const auto z0 = static_cast<std::int32_t>(std::floor(b.minZ * inverse));
            const auto z1 = static_cast<std::int32_t>(std::floor(b.maxZ * inverse));
            for (std::int32_t x = x0; x <= x1; ++x)
                for (std::int32_t y = y0; y <= y1; ++y)
                    for (std::int32_t z = z0; z <= z1; ++z)
                        _cells.push_back({0, x, y, z, s});
        }
        std::size_t buckets = 16;
        while (buckets < _cells.size())
            buckets *= 2;
        const auto mask = static_cast<std::uint32_t>(buckets - 1);
        _start.assign(buckets + 1, 0);
        for (Cell& c : _cells)
        {
            c.bucket =
                (static_cast<std::uint32_t>(c.x) * 73856093u ^ static_cast<std::uint32_t>(c.y) * 19349663u ^
                 static_cast<std::uint32_t>(c.z) * 83492791u) &
                mask;
            ++_start[c.bucket + 1];
        }
        for (std::size_t b = 0; b < buckets; ++b)
            _start[b + 1] += _start[b];
        _sorted.resize(_cells.size());
        for (const Cell& c : _cells)
            _sorted[_start[c.bucket]++] = c;

        const std::size_t cells = _sorted.size();
        for (std::size_t p = 0; p < cells; ++p)
        {
            const Cell& a = _sorted[p];
            for (std::size_t q = p + 1; q < cells && _sorted[q].bucket == a.bucket; ++q)
            {
                const Cell& b = _sorted[q];
                if (a.x != b.x || a.y != b.y || a.z != b.z) continue;
                const Box& ba = _boxes[a.shape];
                const Box& bb = _boxes[b.shape];
                if (ba.minX > bb.maxX || bb.minX > ba.maxX || ba.minY > bb.maxY || bb.minY > ba.maxY ||
                    ba.minZ > bb.maxZ || bb.minZ > ba.maxZ)
                    continue;
                // Reported by the cell of the overlap's low corner only, so each pair comes once.
                if (static_cast<std::int32_t>(std::floor(std::max(ba.minX, bb.minX) * inverse)) != a.x ||
                    static_cast<std::int32_t>(std::floor(std::max(ba.minY, bb.minY) * inverse)) != a.y ||
                    static_cast<std::int32_t>(std::floor(std::max(ba.minZ, bb.minZ) * inverse)) != a.z)
                    continue;
                _contacts += Exact(a.shape, b.shape);
            }
        }
    }

    // Capsules are upright segments; spheres are points with a radius.
    bool Exact(std::uint32_t a, std::uint32_t b) const
    {
        auto segmentPoint =
            [&](std::uint32_t s, float& x, float& y, float& z, float& bottom, float& top, float& r)
        {
            if (s < _count)
            {
                x = _ex[s];
                z = _ez[s];
                y = EnemyCenterY;
                bottom = EnemyCenterY - EnemyHalfSegment;
                top = EnemyCenterY + EnemyHalfSegment;
                r = EnemyRadius;
            }
            else
            {
                x = _px[s - _count];
                y = _py[s - _count];
                z = _pz[s - _count];
                bottom = top = y;
                r = ProjectileRadius;
            }
        };
        float ax, ay, az, ab, at, ar, bx, by, bz, bb, bt, br;
        segmentPoint(a, ax, ay, az, ab, at, ar);
        segmentPoint(b, bx, by, bz, bb, bt, br);
        // Closest heights of two vertical segments.
        const float low = std::max(ab, bb);
        const float high = std::min(at, bt);
        const float dy = low <= high ? 0.0f : (ab > bt ? ab - bt : bb - at);
        const float dx = ax - bx;
        const float dz = az - bz;
        const float reach = ar + br;
        (void)ay;
        (void)by;
        return dx * dx + dy * dy + dz * dz <= reach * reach;
    }

    std::size_t _count;
    std::vector<float> _ex, _ez;      // enemies: x and z (they walk on the ground)
    std::vector<float> _px, _py, _pz; // projectiles
    std::vector<Box> _boxes;
    std::vector<Cell> _cells;
    std::vector<Cell> _sorted;
    std::vector<std::uint32_t> _start;
    float _accumulator = 0.0f;
    std::int64_t _contacts = 0;
};

void BM_BattleFloor(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    FloorBattle battle(count);
    for (int i = 0; i < 30; ++i)
        battle.Frame();
    for (auto _ : state)
    {
        battle.Frame();
        benchmark::ClobberMemory();
    }
    // The battle is laid out so that nothing touches; a contact would mean the floor did other work.
    if (battle.Contacts() != 0) state.SkipWithError("the floor battle found contacts");
    state.SetItemsProcessed(state.iterations() * count * 2);
    state.counters["ns_per_entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count * 2),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BattleFloor)->Arg(200)->Arg(600)->Arg(2000)->Unit(benchmark::kMicrosecond);
} // namespace
