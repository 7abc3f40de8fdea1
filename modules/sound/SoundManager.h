#pragma once

#include "core/ISetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "modules/savevalues/SaveValueBool.h"
#include "modules/savevalues/SaveValueFloat.h"
#include "modules/shared/StringKeyHash.h"
#include "modules/sound/SoundData.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Loomwork::Modules::SoundSystem
{
// The sound service: one audio source for effects, one for the looping ambient track; effects are
// played by asset or by name, and each source is muted while its saved setting is false. Muting
// never stops the ambient track: it runs on silently and is heard again from where it has reached.
// The volume setting (0 to 1) scales both sources, live as its slider moves: each source plays at the
// volume it was authored with times the setting. The settings are followed from Setup on; disabling the
// service drops both handlers and enabling it again does not restore them (only Setup subscribes).
//
// Two entries of allSounds with the same soundName: the first keeps the name and Setup warns about
// each later one, which TryPlay then never reaches. Null entries are skipped with a warning.
class SoundManager : public Engine::Component, public Core::ISetup
{
public:
    // Plays every effect; editor-set.
    Engine::Ref<Engine::AudioSource> sfxAudioSource;
    // Plays the ambient track, whose clip is set on the source itself.
    Engine::Ref<Engine::AudioSource> ambientAudioSource;
    // The interface click.
    SoundData* click = nullptr;
    // The sounds playable by name ("Win" and "Lose" are asked for by the game manager).
    std::vector<SoundData*> allSounds;
    // True: the ambient track is audible.
    SaveValueSystem::SaveValueBool* ambientSettings = nullptr;
    // True: effects are audible.
    SaveValueSystem::SaveValueBool* sfxSoundSettings = nullptr;
    // The player's volume, 0 to 1, for the ambient track and the effects alike; none: full volume.
    SaveValueSystem::SaveValueFloat* volumeSettings = nullptr;

    // The service set up last; null before any Setup and once that service is freed.
    static SoundManager* Instance() { return s_instance.Get(); }

    // Takes Instance, fills the name look-up, plays the feedback players' sounds by name (the engine's
    // FeedbackSounds), follows both settings and starts the ambient track (looping; a source not yet
    // active starts it when it wakes).
    void Setup(Core::LoomworkManager& loomwork) override;
    // soundData->PlayOneShot on the effects source; true when a play started.
    bool PlaySound(SoundData* soundData);
    // Plays the sound named `soundName` on the effects source; an unknown name does nothing (false).
    bool TryPlay(std::string_view soundName);
    // The click on the effects source.
    bool Click();

protected:
    // Applies the settings' current values once, whichever service was set up first.
    void OnStart() override;
    void OnDisable() override;

private:
    template <class Setting, class Value> struct Subscription
    {
        Engine::Ref<Setting> setting;
        typename Engine::Event<Value>::Id id = 0;
    };
    template <class Setting, class Value>
    static void Follow(Subscription<Setting, Value>& subscription, Setting* setting,
                       std::function<void(Value)> handler);
    template <class Setting, class Value> static void Drop(Subscription<Setting, Value>& subscription);
    void MuteAmbient(bool audible);
    void MuteEffects(bool audible);
    void ApplyVolume(float volume);

    static inline Engine::Ref<SoundManager> s_instance;
    std::unordered_map<std::string, SoundData*, Shared::StringKeyHash, std::equal_to<>> _sounds;
    Subscription<SaveValueSystem::SaveValueBool, bool> _ambientSubscription;
    Subscription<SaveValueSystem::SaveValueBool, bool> _sfxSubscription;
    Subscription<SaveValueSystem::SaveValueFloat, float> _volumeSubscription;
    // The sources' own volumes at Setup, which the volume setting scales.
    float _ambientVolume = 1.0f;
    float _sfxVolume = 1.0f;
};
} // namespace Loomwork::Modules::SoundSystem
