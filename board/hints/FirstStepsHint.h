#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class RectTransform;
class Text;
} // namespace Engine

namespace Kestrune::Core
{
class GameButton;
class GridTile;
} // namespace Kestrune::Core

namespace Kestrune::World
{
class StaticGameButton;
}

namespace Kestrune::UI
{
// The first-run hint of the battle: a hand that shows, one step at a time, what to do. It points at
// the purchase pad until a button is bought, glides from the bought button's safe area to a free tile
// until a button stands on the board, then points at that button until a click reaches a button on a
// tile. Each step ends on the board's own state, so a player who does things out of order skips
// steps. The hand shows only while the battle runs (in play and not paused); it takes no pointer
// events. When the last step is done FirstStepsDoneKey is saved as true; a run that finds it, or a
// player already past level 1, or a board that already holds a button, shows no hint at all.
class FirstStepsHint : public Engine::Component
{
public:
    enum class Step
    {
        Buy,
        Drag,
        Fire,
        Done,
    };

    static constexpr std::string_view FirstStepsDoneKey = "FirstStepsDoneKey";

    // The moving hand: an element of a screen-space canvas whose pivot is the fingertip.
    Engine::Ref<Engine::RectTransform> hand;
    // Optional: tells the step in words; shown and hidden with the hand.
    Engine::Ref<Engine::Text> caption;
    std::string buyText = "Tap the pad to buy a button";
    std::string dragText = "Drag the button onto a tile";
    std::string fireText = "Tap the button to fire";
    // Seconds of real time for one glide of the hand from the safe area to the tile.
    float dragSeconds = 1.2f;

    Step CurrentStep() const { return _step; }
    // After the player input's frame, so a click started this frame is seen.
    int ExecutionOrder() const override { return 10; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Finish(bool done);
    void Advance();
    void SetStep(Step step);
    void Show(bool show);
    void PlaceHand();
    Core::GameButton* ButtonOnSafeArea() const;
    Core::GameButton* ButtonOnTile() const;
    Core::GridTile* FreeTileNearestTheCannons() const;
    bool ClickReachesATile() const;

    Step _step = Step::Buy;
    Engine::Ref<World::StaticGameButton> _pad;
    std::vector<Engine::Ref<Core::GridTile>> _tiles;
    Engine::Ref<Core::GridTile> _dragTarget;
    // Real seconds into the current glide.
    float _glide = 0.0f;
    bool _shown = false;
};
} // namespace Kestrune::UI
