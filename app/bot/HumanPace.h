#pragma once

namespace Kestrune::App
{
// Every parameter of the human-paced bot, with its unit and the reason for its value: a person playing
// the game with one thumb on a phone, at the pace of a casual game rather than of a contest.
struct HumanPace
{
    // Seconds from seeing what to do to doing it, drawn afresh for each action: a person's choice
    // reaction to a change on a small screen takes about a third to over half a second.
    static constexpr float ReactionMin = 0.30f;
    static constexpr float ReactionMax = 0.60f;
    // Least seconds from one tap to the next (at most 3 taps a second): a casual player aims each tap
    // and can keep up about three a second over a battle of a minute; faster bursts tire the thumb.
    static constexpr float TapGapMin = 1.0f / 3.0f;
    // Largest distance from the aimed point to where the finger lands, as a share of the screen's
    // shorter side (drawn evenly over the disc): a fingertip lands within about 1.5 mm of its aim on a
    // screen 65 mm wide. Near an edge of a button a tap may therefore miss it.
    static constexpr float AimErrorShare = 0.022f;
    // Seconds of play between two short pauses, drawn for each, and the seconds a pause lasts: now and
    // then a person looks at the money, the enemies or away from the screen before acting again.
    static constexpr float PauseEveryMin = 8.0f;
    static constexpr float PauseEveryMax = 20.0f;
    static constexpr float PauseMin = 0.5f;
    static constexpr float PauseMax = 1.5f;
    // Seconds a dragged button takes from where the thumb picked it up to its drop point: a thumb slides
    // a piece across a phone screen in about a third to half a second.
    static constexpr float TravelMin = 0.30f;
    static constexpr float TravelMax = 0.50f;
    // How many times more a lane must want shots (the bot's lane weight, the cube of 10 s over the
    // seconds its nearest enemy needs to reach the wall) than the lanes a board button serves, for the
    // button to be moved there: a person moves a button for the enemy that is clearly closest, not
    // back and forth between two that come about as close.
    static constexpr float MoveUrgency = 2.0f;
    // Pixels a touched point keeps from the screen's edges (what is closer is not seen as reachable).
    static constexpr float ScreenMargin = 8.0f;
};
} // namespace Kestrune::App
