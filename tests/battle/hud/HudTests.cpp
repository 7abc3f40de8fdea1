/*
 * Drives real health and wave managers and checks what the battle's displays make of them: the bar
 * over an enemy, the button that calls the next wave, and the wave counter with its row of slots.
 * Damage, kills and spawns reach the displays through events, so most checks follow the action
 * with no frame stepped in between. Wave tests call MakeManagers first, then build the display,
 * then start the game. Several tests hide and show a display, since a hidden one misses events and
 * has to read the current state when it returns.
 */
#include "battle/health/Health.h"
#include "battle/hud/CustomSlider.h"
#include "battle/hud/EnemyUI.h"
#include "battle/hud/GameUI.h"
#include "battle/hud/WaveUISlot.h"
#include "battle/hud/WavesUI.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/battle/waves/WaveFixture.h"

#include <fmt/format.h>

using BattleTesting::WaveTest;
using Kestrune::Core::DamageData;
using Kestrune::UI::CustomSlider;
using Kestrune::UI::WavesUI;
using Kestrune::UI::WaveUISlot;
using Loomwork::Core::GameState;
using State = WaveUISlot::SlotState;

namespace
{
class HudTest : public WaveTest
{
protected:
    HudTest()
    {
        // Served from memory so that MakeCounter can load it as a template. The stateImage field
        // names the root object itself, so the slot tints the Image beside it.
        Serve("test/Slot.json", R"({"root": {"name": "Slot", "components": [
            {"type": "RectTransform"}, {"type": "Image"}, {"type": "WaveUISlot", "fields": {"stateImage": "Slot"}}]}})");
    }

    // A bar on a child of `parent` following the health above it (found before its first frame).
    CustomSlider& MakeBar(Engine::SceneObject& parent)
    {
        CustomSlider* slider = nullptr;
        Make(
            "Bar",
            [&](Engine::SceneObject& o)
            {
                o.AddComponent<Engine::RectTransform>().sizeDelta = {100, 10};
                auto& frame = o.AddComponent<Engine::Image>();
                Engine::SceneObject& f = o.CreateChild("Fill");
                f.AddComponent<Engine::RectTransform>().sizeDelta = {0, 10};
                auto& fill = f.AddComponent<Engine::Image>();
                slider = &o.AddComponent<CustomSlider>();
                slider->container = &frame;
                slider->fillImage = &fill;
                // EnemyUI sits on the bar's own object, so hiding that object at death hides the
                // frame and the fill together.
                o.AddComponent<Kestrune::UI::EnemyUI>().customSlider = slider;
            },
            &parent);
        return *slider;
    }

    void MakeScreen()
    {
        Make("GameScreen",
             [&](Engine::SceneObject& o)
             {
                 auto& ui = o.AddComponent<Kestrune::UI::GameUI>();
                 Engine::SceneObject& b = o.CreateChild("NextWave");
                 b.AddComponent<Engine::RectTransform>();
                 b.AddComponent<Engine::Image>();
                 nextWave = &b.AddComponent<Engine::Button>();
                 ui.nextWaveButton = nextWave;
                 // The button starts hidden, so a test that sees it shown knows that a completed
                 // wave did it.
                 b.SetActive(false);
             });
    }
    // Needs MakeScreen first, as nextWave is null until then. It reads the button's own flag, not
    // whether the screen above it is active.
    bool ButtonShown() const { return nextWave->Owner().ActiveSelf(); }

    // The counter and its label are on separate children, so hiding "Counter" hides both, while
    // hiding the counter's owner leaves the label alone. Slots are created during this call, one
    // per wave, which is why the managers must already exist.
    void MakeCounter(bool withSlots = true)
    {
        Make("Counter",
             [&](Engine::SceneObject& o)
             {
                 label = &o.CreateChild("Label").AddComponent<Engine::Text>();
                 counter = &o.CreateChild("Slots").AddComponent<WavesUI>();
                 counter->waveText = label;
                 if (withSlots) counter->slotPrefab = LoadTemplate("test/Slot.json");
             });
    }
    std::vector<State> SlotStates() const
    {
        std::vector<State> states;
        for (const auto& slot : counter->Slots())
            states.push_back(slot->State());
        return states;
    }

    Engine::Button* nextWave = nullptr;
    Engine::Text* label = nullptr;
    WavesUI* counter = nullptr;
};
} // namespace

TEST_F(HudTest, AnEnemyBarFollowsItsHealthAndHidesForGoodAtDeath)
{
    auto e = MakeEnemy("Enemy", {.health = 100});
    CustomSlider& bar = MakeBar(e.Object());
    EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f) << "set before the first frame";
    e.health->Damage(DamageData(30, nullptr));
    EXPECT_FLOAT_EQ(bar.Value(), 0.7f);
    // 120 of 100 reads as a full bar, and the health itself is capped too: the hit of 100 below
    // could not kill an enemy that really had 120.
    e.health->SetCurrentHealth(120);
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);

    e.health->Damage(DamageData(100, nullptr));
    EXPECT_FALSE(bar.Owner().ActiveSelf());
    // Health set after death neither shows the bar again nor moves its value, which stays at 0
    // instead of going to 0.5.
    e.health->SetCurrentHealth(50);
    EXPECT_FALSE(bar.Owner().ActiveSelf()) << "a bar never comes back";
    EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
}

TEST_F(HudTest, TheNextWaveButtonShowsBetweenACompletedWaveWithASuccessorAndItsClick)
{
    MakeManagers({"test/Wave1.json", "test/Wave2.json", "test/Wave1.json"});
    MakeScreen();
    game->StartGame();
    EXPECT_FALSE(ButtonShown());
    // Killing the last enemy completes the wave at once, so the button can be checked without a
    // step.
    KillAll(*waves->CurrentWave());
    EXPECT_TRUE(ButtonShown());

    nextWave->OnClick.Invoke();
    // The index counts from 1: the first wave started with the game, so one click makes it 2.
    EXPECT_EQ(waves->CurrentWaveIndex(), 2);
    EXPECT_FALSE(ButtonShown());
    KillAll(*waves->CurrentWave());
    EXPECT_TRUE(ButtonShown());
    nextWave->OnClick.Invoke();
    EXPECT_EQ(waves->CurrentWaveIndex(), 3);

    KillAll(*waves->CurrentWave());
    EXPECT_FALSE(ButtonShown()) << "after the last wave nothing is shown";
    EXPECT_EQ(game->CurrentState(), GameState::Win);
}

TEST_F(HudTest, AScreenShownAndHiddenManyTimesStillSpawnsOneWavePerClick)
{
    MakeManagers({"test/Wave1.json", "test/Wave1.json", "test/Wave1.json"});
    MakeScreen();
    Engine::SceneObject& screen = *scene.Find("GameScreen");
    // The screen is enabled five times in all. If hiding it left a click listener behind, one
    // click would spawn several waves and the index would pass 2.
    for (int i = 0; i < 4; ++i)
    {
        screen.SetActive(false);
        screen.SetActive(true);
    }
    game->StartGame();
    KillAll(*waves->CurrentWave());
    nextWave->OnClick.Invoke();
    EXPECT_EQ(waves->CurrentWaveIndex(), 2);

    // A third wave is still to come, so a listening screen would show the button here.
    screen.SetActive(false);
    KillAll(*waves->CurrentWave());
    EXPECT_FALSE(ButtonShown()) << "a hidden screen does not hear the completion";
    screen.SetActive(true);
}

TEST_F(HudTest, TheCounterReadsTheWaveInProgress)
{
    MakeManagers({"test/Wave1.json", "test/Wave1.json", "test/Wave1.json", "test/Wave1.json"});
    MakeCounter();
    // The first entry is read before the game starts, when the counter already names wave 1. That
    // is why "WAVE 1/4" is expected twice.
    std::vector<std::string> shown{label->text};
    game->StartGame();
    shown.push_back(label->text);
    for (int i = 1; i < 4; ++i)
    {
        KillAll(*waves->CurrentWave());
        waves->SpawnNextWave();
        shown.push_back(label->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"WAVE 1/4", "WAVE 1/4", "WAVE 2/4", "WAVE 3/4", "WAVE 4/4"}));
}

TEST_F(HudTest, ACounterShownAgainReadsTheWaveInProgressNotTheNextOne)
{
    MakeManagers({"test/Wave1.json", "test/Wave1.json", "test/Wave1.json", "test/Wave1.json"});
    MakeCounter();
    Engine::SceneObject& holder = *scene.Find("Counter");
    game->StartGame();
    KillAll(*waves->CurrentWave());
    waves->SpawnNextWave();
    // Showing the counter makes it read the managers afresh. The manager's index is 2 here but
    // FormatWave takes a number counted from 0, so passing the index on unchanged would read "WAVE
    // 3/4".
    holder.SetActive(false);
    holder.SetActive(true);
    EXPECT_EQ(label->text, "WAVE 2/4");

    holder.SetActive(false);
    KillAll(*waves->CurrentWave());
    waves->SpawnNextWave();
    EXPECT_EQ(label->text, "WAVE 2/4") << "hidden, it does not follow";
    holder.SetActive(true);
    EXPECT_EQ(label->text, "WAVE 3/4");
    EXPECT_EQ(SlotStates(), (std::vector<State>{State::Done, State::Done, State::Fighting, State::Waiting}));
}

TEST_F(HudTest, EachSlotShowsItsWavesState)
{
    MakeManagers({"test/Wave1.json", "test/Wave2.json", "test/Wave1.json"});
    MakeCounter();
    ASSERT_EQ(counter->Slots().size(), 3u);
    for (const auto& slot : counter->Slots())
        EXPECT_EQ(slot->Owner().Parent(), &counter->Owner());
    EXPECT_EQ(SlotStates(), (std::vector<State>{State::Waiting, State::Waiting, State::Waiting}));

    game->StartGame();
    EXPECT_EQ(SlotStates(), (std::vector<State>{State::Fighting, State::Waiting, State::Waiting}));
    KillAll(*waves->CurrentWave());
    // Between waves the finished slot is Done and the next still Waiting. Nothing is Fighting
    // until the next spawn.
    EXPECT_EQ(SlotStates(), (std::vector<State>{State::Done, State::Waiting, State::Waiting}));
    waves->SpawnNextWave();
    EXPECT_EQ(SlotStates(), (std::vector<State>{State::Done, State::Fighting, State::Waiting}));

    // Hidden while its wave ends, a slot reads the state again when shown.
    counter->Owner().SetActive(false);
    KillAll(*waves->CurrentWave());
    counter->Owner().SetActive(true);
    EXPECT_EQ(SlotStates(), (std::vector<State>{State::Done, State::Done, State::Waiting}));

    const WaveUISlot& slot = *counter->Slots()[1];
    EXPECT_EQ(slot.stateImage->color, slot.doneColor);
    // Both slots come from the same template, so the colours of one can be compared with the image
    // of the other.
    EXPECT_EQ(counter->Slots()[2]->stateImage->color, slot.waitingColor);
    waves->SpawnNextWave();
    EXPECT_EQ(counter->Slots()[2]->stateImage->color, slot.fightingColor);
}

TEST_F(HudTest, ACounterWithoutSlotTemplateOrWavesStillCounts)
{
    MakeManagers({});
    MakeCounter(false);
    EXPECT_TRUE(counter->Slots().empty());
    EXPECT_EQ(label->text, "WAVE 0/0");
    // The first argument counts from 0, so 1 of 5 is shown as wave 2. With no waves at all the
    // counter stays at 0/0.
    EXPECT_EQ(WavesUI::FormatWave(1, 5), "WAVE 2/5");
}
