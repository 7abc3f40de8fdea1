/*
 * Runs the hint as a small state machine polled from the board. OnStart looks up the pad and the
 * tiles once, then either finishes at once or enters Buy. From then on OnFrame first lets Advance
 * move the step, and only then shows, hides and places the hand. SetStep prepares what a step
 * needs (glide time, target tile, caption text) and PlaceHand reads it back on each shown frame.
 * Steps only move forward, and Finish is the one way into Done.
 */
#include "board/hints/FirstStepsHint.h"

#include "board/ButtonsManager.h"
#include "board/GameButton.h"
#include "board/GridTile.h"
#include "board/SafeArea.h"
#include "board/StaticGameButton.h"
#include "core/GameManager.h"
#include "core/levels/LevelsManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Storage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/animation/ScreenPosition.h"

#include <cmath>

namespace Kestrune::UI
{
namespace
{
const auto registration = Engine::ComponentType<FirstStepsHint>("FirstStepsHint")
                              .Field("hand", &FirstStepsHint::hand)
                              .Field("caption", &FirstStepsHint::caption)
                              .Field("buyText", &FirstStepsHint::buyText)
                              .Field("dragText", &FirstStepsHint::dragText)
                              .Field("fireText", &FirstStepsHint::fireText)
                              .Field("dragSeconds", &FirstStepsHint::dragSeconds);

Engine::SaveStore& Saves()
{
    return Engine::Runtime::Current().Service<Engine::Storage>().Saves();
}

// Smooth start and stop of the glide, t in [0, 1].
float Smooth(float t)
{
    // The slope is zero at both ends: t = 0.25 gives 0.156, t = 0.5 gives 0.5 and t = 0.75 gives
    // 0.844.
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

void FirstStepsHint::OnStart()
{
    Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
    std::vector<World::StaticGameButton*> pads;
    scenes.FindAll(pads);
    // Only the first pad found is followed; with none, _pad stays null and the check below ends
    // the hint.
    if (!pads.empty()) _pad = pads.front();
    std::vector<Core::GridTile*> tiles;
    scenes.FindAll(tiles);
    for (Core::GridTile* tile : tiles)
        _tiles.emplace_back(tile);

    const Loomwork::Modules::LevelsSystem::LevelsManager* levels =
        Loomwork::Modules::LevelsSystem::LevelsManager::Instance();
    const bool pastFirstLevel = levels && levels->CurrentContinuesLevelIndex() > 1;
    // Both board checks read _pad and _tiles, so the lookups above must come first. Finish(false)
    // leaves the key unsaved. A missing levels manager counts as not past the first level.
    if (Saves().Load(FirstStepsDoneKey, false) || pastFirstLevel || ButtonOnSafeArea() || ButtonOnTile() ||
        !_pad)
    {
        Finish(false);
        return;
    }
    SetStep(Step::Buy);
    // _shown already starts false, so OnFrame would see no change and would leave hand and caption
    // as the scene has them until play begins.
    Show(false);
}

void FirstStepsHint::OnFrame()
{
    Advance();
    // Advance may just have finished and hidden the hand; going on would show it again, since
    // _shown is now false.
    if (_step == Step::Done) return;
    const Loomwork::Core::GameManager* game = Loomwork::Core::GameManager::Instance();
    const bool show = game && game->CurrentState() == Loomwork::Core::GameState::InGame && !game->IsPaused();
    if (show != _shown) Show(show);
    if (show) PlaceHand();
}

void FirstStepsHint::Advance()
{
    if (_step == Step::Done) return;
    // Tested before the step changes below, so a frame that enters Fire cannot also finish it.
    if (_step == Step::Fire && ClickReachesATile())
    {
        Finish(true);
        return;
    }
    // The tile is asked before the safe area, so a button already on the board takes Buy straight
    // to Fire. The comparisons rely on the declaration order of Step and keep a step from being
    // entered twice or gone back to.
    if (_step < Step::Fire && ButtonOnTile())
        SetStep(Step::Fire);
    else if (_step < Step::Drag && ButtonOnSafeArea())
        SetStep(Step::Drag);
}

void FirstStepsHint::SetStep(Step step)
{
    _step = step;
    _glide = 0.0f;
    // Chosen once on entering Drag, so the glide keeps one destination. It is null when no tile is
    // free, and PlaceHand then does not move the hand.
    if (step == Step::Drag) _dragTarget = FreeTileNearestTheCannons();
    Engine::Text* label = caption.Get();
    if (!label) return;
    switch (step)
    {
    case Step::Buy:
        label->text = buyText;
        break;
    case Step::Drag:
        label->text = dragText;
        break;
    case Step::Fire:
        label->text = fireText;
        break;
    case Step::Done:
        break;
    }
}

void FirstStepsHint::Finish(bool done)
{
    _step = Step::Done;
    if (done)
    {
        Saves().Save(FirstStepsDoneKey, true);
        Engine::Log::Info("First steps done");
    }
    Show(false);
    SetEnabled(false);
}

void FirstStepsHint::Show(bool show)
{
    _shown = show;
    if (Engine::RectTransform* h = hand.Get()) h->Owner().SetActive(show);
    if (Engine::Text* label = caption.Get()) label->Owner().SetActive(show);
}

// Picks the step's point in the world, then projects it to the screen. Each early return leaves
// the hand where it was last put.
void FirstStepsHint::PlaceHand()
{
    Engine::RectTransform* h = hand.Get();
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!h || !camera) return;
    Engine::Vector3 world;
    switch (_step)
    {
    case Step::Buy:
        if (!_pad) return;
        world = _pad->GetTransform().Position();
        break;
    case Step::Drag:
    {
        const Core::GameButton* bought = ButtonOnSafeArea();
        const Core::GridTile* tile = _dragTarget.Get();
        if (!bought || !tile) return;
        // Unscaled time keeps the glide at its real length whatever the time scale is.
        _glide += Engine::Clock().UnscaledDeltaTime();
        // A glide, then a short rest on the tile before the next one.
        const float period = dragSeconds > 0.0f ? dragSeconds * 1.4f : 1.0f;
        _glide = std::fmod(_glide, period);
        // With dragSeconds 1.2 the period is 1.68: at 0.6 s the hand is halfway, and from 1.2 s to
        // 1.68 s t stays 1 and the hand rests. With dragSeconds zero or less there is no division
        // and the hand stays on the tile.
        const float t = dragSeconds > 0.0f ? Smooth(std::fmin(_glide / dragSeconds, 1.0f)) : 1.0f;
        const Engine::Vector3 from = bought->GetTransform().Position();
        const Engine::Vector3 to = tile->GetTransform().Position();
        world = from + (to - from) * t;
        break;
    }
    case Step::Fire:
    {
        const Core::GameButton* placed = ButtonOnTile();
        if (!placed) return;
        world = placed->GetTransform().Position();
        break;
    }
    case Step::Done:
        return;
    }
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    Loomwork::Modules::AnimationSystem::ScreenPosition::Set(h->Owner(),
                                                            Engine::Vector3{screen.x, screen.y, 0.0f});
}

Core::GameButton* FirstStepsHint::ButtonOnSafeArea() const
{
    if (const World::StaticGameButton* pad = _pad.Get())
        for (const Engine::Ref<Core::SafeArea>& area : pad->safeAreas)
            if (const Core::SafeArea* a = area.Get())
                if (Core::GameButton* b = a->CurrentGameButton(); b && b->Owner().ActiveInHierarchy())
                    return b;
    return nullptr;
}

Core::GameButton* FirstStepsHint::ButtonOnTile() const
{
    for (const Engine::Ref<Core::GridTile>& tile : _tiles)
        if (const Core::GridTile* t = tile.Get())
            if (Core::GameButton* b = t->CurrentGameButton(); b && b->Owner().ActiveInHierarchy()) return b;
    return nullptr;
}

Core::GridTile* FirstStepsHint::FreeTileNearestTheCannons() const
{
    // The cannons stand beyond the board's far row (largest z); the middle lane first.
    Core::GridTile* best = nullptr;
    for (const Engine::Ref<Core::GridTile>& tile : _tiles)
    {
        Core::GridTile* t = tile.Get();
        // Any button occupies its tile here, even an inactive one, which ButtonOnTile would pass
        // over.
        if (!t || t->CurrentGameButton()) continue;
        if (!best)
        {
            best = t;
            continue;
        }
        const Engine::Vector3 p = t->GetTransform().Position(), q = best->GetTransform().Position();
        // Rows within 0.01 in z count as the same row. With tiles at (x -2, z 3), (x 0, z 3) and
        // (x 1, z 2), the second replaces the first for its smaller |x|, and the third loses on z.
        // On a full tie the earlier tile stays.
        if (p.z > q.z + 0.01f || (std::fabs(p.z - q.z) <= 0.01f && std::fabs(p.x) < std::fabs(q.x))) best = t;
    }
    return best;
}

// Counts only while the manager is animating, and only if one of the clicked buttons sits on a
// GridTile; a click that reaches buttons on other placeables does not end the Fire step.
bool FirstStepsHint::ClickReachesATile() const
{
    const Core::ButtonsManager* manager = Core::ButtonsManager::Instance();
    if (!manager || !manager->IsAnimating()) return false;
    for (const Engine::Ref<Core::GameButton>& clicked : manager->ClickedButtons())
        if (const Core::GameButton* b = clicked.Get())
            if (dynamic_cast<const Core::GridTile*>(b->Placeable())) return true;
    return false;
}
} // namespace Kestrune::UI
