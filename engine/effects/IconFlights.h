#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
class Image;
class RectTransform;
class Runtime;
class SceneObject;

// What one launch of flying icons asks for.
struct IconFlight
{
    // The sprite of every icon (a name as Image::spriteName takes it).
    std::string_view sprite;
    // Icons launched; they leave one after another, `stagger` seconds apart.
    int count = 5;
    // Seconds of each icon's flight.
    float seconds = 0.6f;
    float stagger = 0.06f;
    // Edge of an icon, canvas units of the reference resolution.
    float size = 72.0f;
    // Screen pixels where the icons take off.
    Vector2 from;
    // The interface element they land on (its pivot, read every frame, so a moving target is met).
    Ref<RectTransform> to;
    // Real seconds: the icons fly while the game is paused.
    bool unscaledTime = true;
};

// Icons flying over the whole interface from a point of the screen to an interface element: coins
// from a reward to the money display. One layer per scene: an object "Flying icons" with its own
// canvas (drawn over the menus, under the notifications), made at the first launch in the active
// scene, so nothing of it exists before a reward and the scene's own build is untouched; the icons
// are a pool of Capacity images made at once with it. Once made, a launch and the flights allocate
// nothing. Launches beyond the pool's free icons launch fewer icons.
//
// An icon rises from the take-off point along a bend to one side (alternating, growing with the
// icon's number, the same for every launch: no random numbers are drawn) and eases in to the
// element, then hides.
class IconFlights : public Component
{
public:
    static constexpr int Capacity = 24;
    static constexpr int SortingOrder = 50;

    // The layer of the runtime's active scene, made when there is none; null without an active scene.
    static IconFlights* InActiveScene(Runtime& runtime);

    // Launches the icons; the number launched (0 without a target or sprite, or with no free icon).
    int Launch(const IconFlight& flight);
    // Icons still waiting or flying.
    int Flying() const;
    // Seconds from a launch of `flight` to the landing of its last icon.
    static float LandingSeconds(const IconFlight& flight);

protected:
    void OnFrame() override;

private:
    struct Icon
    {
        Ref<SceneObject> object;
        Ref<Image> image;
        Ref<RectTransform> rect;
        Ref<RectTransform> to;
        Vector2 from;
        Vector2 bend;      // screen pixels off the straight line at the middle of the flight
        float time = 0.0f; // negative while waiting its turn
        float seconds = 1.0f;
        bool unscaled = true;
        bool flying = false;
    };

    void MakeIcons();
    void Place(Icon& icon, float progress);

    std::vector<Icon> _icons;
};
} // namespace Engine
