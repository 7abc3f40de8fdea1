/*
 * Flies pooled interface icons along bent paths to a target element. A caller gets the layer from
 * InActiveScene and calls Launch, which claims idle slots of _icons and fills in their start, bend
 * and timing; OnFrame then advances the slots in flight and Place turns progress into position and
 * scale. The slots are the shared state: `flying` marks one as taken, and its `time` runs from a
 * negative wait through zero at take-off to `seconds` at landing, when the slot is free again.
 */
#include "engine/effects/IconFlights.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Engine
{
namespace
{
constexpr std::string_view LayerName = "Flying icons";
// Share of the flight spent growing in and shrinking onto the target.
constexpr float GrowShare = 0.15f;
constexpr float LandShare = 0.2f;
// How far the first icons bend off the straight line, screen pixels, and how much farther each
// later pair.
constexpr float BendPixels = 30.0f;
constexpr float BendStepPixels = 15.0f;
} // namespace

IconFlights* IconFlights::InActiveScene(Runtime& runtime)
{
    Scene* scene = runtime.Scenes().ActiveScene();
    if (!scene) return nullptr;
    // A root already marked for destruction is passed over, so that new icons are not launched on
    // a layer about to go.
    for (const auto& root : scene->Roots())
        if (root->Name() == LayerName && !root->IsDestroyRequested())
            if (IconFlights* layer = root->GetComponent<IconFlights>()) return layer;
    SceneObject& root = scene->CreateObject(std::string(LayerName));
    root.AddComponent<Canvas>().sortingOrder = SortingOrder;
    return &root.AddComponent<IconFlights>();
}

// The last of N icons leaves after N - 1 gaps: 5 icons, 0.06 s apart and 0.6 s each, are down
// after 0.6 + 0.06 * 4 = 0.84 s.
float IconFlights::LandingSeconds(const IconFlight& flight)
{
    const int count = std::max(flight.count, 0);
    if (count == 0) return 0.0f;
    return std::max(flight.seconds, 0.0f) + std::max(flight.stagger, 0.0f) * static_cast<float>(count - 1);
}

void IconFlights::MakeIcons()
{
    _icons.reserve(Capacity);
    for (int i = 0; i < Capacity; ++i)
    {
        SceneObject& object = Owner().CreateChild(fmt::format("Icon {}", i));
        RectTransform& rect = object.AddComponent<RectTransform>();
        Image& image = object.AddComponent<Image>();
        image.raycastTarget = false;
        object.SetActive(false);
        Icon icon;
        icon.object = &object;
        icon.image = &image;
        icon.rect = &rect;
        _icons.push_back(icon);
    }
}

int IconFlights::Launch(const IconFlight& flight)
{
    if (!flight.to || flight.sprite.empty() || flight.count <= 0) return 0;
    // Slots are made once; one whose object is later destroyed is skipped below, not replaced.
    if (_icons.empty()) MakeIcons();
    int launched = 0;
    for (Icon& icon : _icons)
    {
        if (launched == flight.count) break;
        if (icon.flying || !icon.object) continue;
        Image* image = icon.image.Get();
        RectTransform* rect = icon.rect.Get();
        if (!image || !rect) continue;
        if (image->spriteName != flight.sprite) image->spriteName.assign(flight.sprite);
        rect->sizeDelta = {flight.size, flight.size};
        icon.to = flight.to;
        icon.from = flight.from;
        // Across the line to the target, alternating sides and farther out for later icons: a fan
        // rather than a queue.
        const Vector2 end = flight.to->ScreenPivot();
        const float dx = end.x - flight.from.x, dy = end.y - flight.from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        const float side = launched % 2 == 0 ? 1.0f : -1.0f;
        // Icons 0 to 4 get +30, -30, +45, -45 and +60 pixels: the integer division gives both
        // icons of a pair the same reach.
        const float reach = (BendPixels + BendStepPixels * static_cast<float>(launched / 2)) * side;
        // (-dy, dx) / length is the unit vector across the path. Within a pixel of the target
        // there is no usable direction, so the bend simply goes sideways and nothing is divided by
        // zero.
        icon.bend = length > 1.0f ? Vector2{-dy / length * reach, dx / length * reach} : Vector2{reach, 0.0f};
        icon.time = -std::max(flight.stagger, 0.0f) * static_cast<float>(launched);
        // The floor keeps OnFrame's division by `seconds` valid for a flight of no duration.
        icon.seconds = std::max(flight.seconds, 0.01f);
        icon.unscaled = flight.unscaledTime;
        icon.flying = true;
        ++launched;
    }
    return launched;
}

int IconFlights::Flying() const
{
    return static_cast<int>(
        std::count_if(_icons.begin(), _icons.end(), [](const Icon& i) { return i.flying; }));
}

void IconFlights::Place(Icon& icon, float progress)
{
    RectTransform* rect = icon.rect.Get();
    RectTransform* to = icon.to.Get();
    if (!rect || !to) return;
    const Vector2 end = to->ScreenPivot();
    // Eased in: slow off the mark, fast into the display.
    const float t = progress * progress * (3.0f - 2.0f * progress) * 0.5f + progress * progress * 0.5f;
    // At progress 0.5, t is 0.25 + 0.125 = 0.375 and the arc is 4 * 0.375 * 0.625, about 0.94 of
    // the full bend.
    const float arc = 4.0f * t * (1.0f - t); // 0 at both ends, 1 half way
    const Vector2 straight{Mathf::LerpUnclamped(icon.from.x, end.x, t),
                           Mathf::LerpUnclamped(icon.from.y, end.y, t)};
    rect->SetScreenPivot({straight.x + icon.bend.x * arc, straight.y + icon.bend.y * arc});
    float scale = 1.0f;
    if (progress < GrowShare)
        scale = 0.4f + 0.6f * progress / GrowShare;
    else if (progress > 1.0f - LandShare)
        scale = 1.0f - 0.4f * (progress - (1.0f - LandShare)) / LandShare;
    rect->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

void IconFlights::OnFrame()
{
    const FrameClock& clock = Clock();
    for (Icon& icon : _icons)
    {
        if (!icon.flying) continue;
        SceneObject* object = icon.object.Get();
        // A target destroyed in mid-flight ends the flight at once and frees the slot.
        if (!object || !icon.to)
        {
            icon.flying = false;
            if (object) object->SetActive(false);
            continue;
        }
        const bool waiting = icon.time < 0.0f;
        icon.time += icon.unscaled ? clock.UnscaledDeltaTime() : clock.DeltaTime();
        // Time past zero is kept, so an icon that goes from -0.02 to 0.03 in one frame is already
        // 0.03 s into its flight.
        if (icon.time < 0.0f) continue;
        const float progress = icon.time / icon.seconds;
        if (progress >= 1.0f)
        {
            icon.flying = false;
            object->SetActive(false);
            continue;
        }
        Place(icon, progress);
        // Shown after Place, so the icon does not appear where its last flight ended. The first
        // icon starts at zero and never counts as waiting, hence the second test.
        if (waiting || !object->ActiveSelf()) object->SetActive(true);
    }
}
} // namespace Engine
