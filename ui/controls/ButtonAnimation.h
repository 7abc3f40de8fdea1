#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Loomwork::UI
{
// Gives an interface element a hover grow, a click punch and a shrink back, all on its own local
// scale and on real time: entering tweens the scale to 1.1 over 0.2 s (OutBack), a click punches it
// by 0.1 over 0.2 s (vibrato 10, elasticity 1), leaving tweens it to 1 over 0.2 s (InBack). Earlier
// tweens are not stopped; the later tween decides the end value.
class ButtonAnimation : public Engine::Component,
                        public Engine::IPointerEnterHandler,
                        public Engine::IPointerClickHandler,
                        public Engine::IPointerExitHandler
{
public:
    void OnPointerEnter(const Engine::PointerEventData& data) override;
    void OnPointerClick(const Engine::PointerEventData& data) override;
    void OnPointerExit(const Engine::PointerEventData& data) override;
};
} // namespace Loomwork::UI
