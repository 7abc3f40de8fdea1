#pragma once
// Component and data-asset types that exist only for the data-file tests (registered in
// AssetTestTypes.cpp under names starting with "Test").

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <string>
#include <vector>

namespace Testing
{
enum class TestMode
{
    Idle,
    Patrol,
    Chase
};

class TestWallet : public Engine::Asset
{
public:
    std::string walletID = "WalletID";
    int startAmount = 10;
    bool hasMax = false;
    int max = 10;
};

class TestSettings : public Engine::Asset
{
public:
    std::string gameName = "Game Name";
    std::vector<Engine::Color> palette;
    int loadedCalls = 0;
    void OnLoaded() override { ++loadedCalls; }
};

// Points at another asset of its kind and at a template, for cycles between files.
class TestLink : public Engine::Asset
{
public:
    TestLink* next = nullptr;
    Engine::Template spawn;
};

// Names templates of which few are used: the list is built on first use, the single one at load.
class TestSpawnList : public Engine::Asset
{
public:
    std::vector<Engine::Template> spawns;
    Engine::Template first;
};

class TestHealth;

class TestLinkHolder : public Engine::Component
{
public:
    TestLink* link = nullptr;
};

class TestMover : public Engine::Component
{
public:
    float speed = 1.0f;
    int lives = 1;
    std::string label = "mover";
    bool flying = false;
    TestMode mode = TestMode::Idle;
    Engine::Vector3 direction;
    Engine::Vector2 offset;
    Engine::Quaternion facing;
    Engine::Color tint;
    Engine::Ref<Engine::SceneObject> target;
    Engine::Ref<Engine::Transform> targetTransform;
    TestWallet* wallet = nullptr;
    Engine::Template spawn;
    std::vector<Engine::Ref<Engine::Transform>> waypoints;
    std::vector<float> weights;
    std::vector<bool> flags;
};

// Records its creation with the values it had then, so a test sees whether fields came first.
class TestHealth : public Engine::Component
{
public:
    int hp = 5;
    Engine::Ref<TestHealth> partner;
    // "<object>:<hp>" per OnCreate, across all instances; tests clear it.
    static std::vector<std::string>& Created();

protected:
    void OnCreate() override;
};

// A base with a registered field, to show that fields of a base class register on the derived type.
class TestBaseCounter : public Engine::Component
{
public:
    int count = 0;
};

class TestDerivedCounter : public TestBaseCounter
{
public:
    int step = 1;
};

// Never registered: clones leave it out.
class TestUnregistered : public Engine::Component
{
};
} // namespace Testing
