// The GL interface painter on a busy screen: a grid of rounded, outlined, shadowed panels with a
// label each, a wrapped paragraph and a masked strip of pages, painted into a hidden 540 x 960
// window (Xvfb with Mesa's llvmpipe is the reference). CPU time of one Paint plus glFinish.
#include "engine/render/PaintList.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/TextCache.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/ui/GlInterfacePainter.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <string>
#include <vector>

namespace
{
constexpr int Width = 540;
constexpr int Height = 960;

// Appends one fixed screen to `list`: the panels with their labels, then the paragraph, then the
// cards. The label strings live in the caller's `labels`, which stays alive through every Paint.
void FillScreen(Engine::PaintList& list, std::vector<std::string>& labels, int panels)
{
    using Engine::Color;
    using Engine::UiRect;
    labels.clear();
    // All strings are built before the first AddText, so no later push_back can move one that the
    // list has already been given.
    labels.reserve(static_cast<std::size_t>(panels));
    for (int i = 0; i < panels; ++i)
        labels.push_back(std::to_string(i * 10) + " $");
    for (int i = 0; i < panels; ++i)
    {
        // Eight columns at a pitch of 65 x 45, leaving gaps of 5. Panel 95 is column 7, row 11: x
        // = 465 to 525, y = 515 to 555, so with 96 panels the last two rows share their area with
        // the cards below.
        const UiRect cell{10.0f + static_cast<float>(i % 8) * 65.0f,
                          20.0f + static_cast<float>(i / 8) * 45.0f, 60, 40};
        Engine::PaintList::Item panel;
        panel.rect = cell;
        panel.color = Color(0.95f, 0.7f, 0.2f, 1.0f);
        panel.cornerRadius = 10;
        panel.borderWidth = 3;
        panel.borderColor = Color(0.3f, 0.2f, 0.1f, 1.0f);
        panel.shadowColor = Color(0, 0, 0, 0.4f);
        panel.shadowOffset = {0, -4};
        panel.shadowBlur = 4;
        list.Add(panel);
        list.AddText(labels[static_cast<std::size_t>(i)], cell, Color::White(), 16,
                     Engine::Alignment::MiddleCenter);
    }
    Engine::PaintList::Item question;
    question.kind = Engine::PaintList::Item::Kind::Text;
    question.text =
        "Spend twenty diamonds to continue from the last wave, or start the level again from its first wave?";
    question.rect = UiRect{40, 700, 460, 200};
    question.color = Color::White();
    question.fontPixels = 28;
    question.alignment = Engine::Alignment::UpperLeft;
    question.wrap = true;
    list.Add(question);
    // A strip of pages wider than its viewport, clipped to it.
    for (int page = 0; page < 3; ++page)
    {
        Engine::PaintList::Item card;
        // The cards start at x = 60, 500 and 940 and the clip spans 40 to 500: the first fits
        // whole, the others begin at or beyond its right edge.
        card.rect = UiRect{60.0f + static_cast<float>(page) * 440.0f, 480, 420, 200};
        card.color = Color(0.3f, 0.6f, 0.95f, 1.0f);
        card.cornerRadius = 24;
        card.clipped = true;
        card.clip = UiRect{40, 470, 460, 220};
        list.Add(card);
    }
}

void BM_GlInterfacePaint(benchmark::State& state)
{
    Engine::GlContext gl;
    if (!gl.CreateOffscreen(Width, Height))
    {
        state.SkipWithError("no GL context (needs a display)");
        return;
    }
    // Declared after `gl`, so it is destroyed first, while the context object still exists.
    Engine::GlInterfacePainter painter;
    if (!painter.Init(Engine::TextCache::FindDefaultFont()))
    {
        state.SkipWithError("the painter did not start");
        return;
    }
    Engine::PaintList list;
    std::vector<std::string> labels;
    FillScreen(list, labels, static_cast<int>(state.range(0)));
    const auto fit =
        Engine::ScreenFit::Make({static_cast<float>(Width), static_cast<float>(Height)}, Width, Height);
    // One untimed paint keeps first-frame work out of the measurement.
    painter.Paint(list, fit, Width, Height);
    glFinish();
    for (auto _ : state)
    {
        painter.Paint(list, fit, Width, Height);
        // Waits until GL has completed the frame; without it the loop could time little more than
        // issuing the commands.
        glFinish();
    }
    state.counters["drawCalls"] = painter.DrawCalls();
    state.counters["quads"] = static_cast<double>(painter.Quads());
}
// With 0 panels just the paragraph and the three cards remain, a base to compare the panel counts
// against.
BENCHMARK(BM_GlInterfacePaint)->Arg(0)->Arg(24)->Arg(96)->Unit(benchmark::kMillisecond);
} // namespace
