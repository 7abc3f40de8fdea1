/*
 * Sends sound requests to the effects source and keeps both sources in step with the saved
 * settings. Setup builds the name look-up, registers the feedback handler, subscribes to the
 * settings and starts the ambient track. OnStart then applies the values the settings hold by that
 * time, later changes arrive through the subscriptions, and OnDisable ends those.
 */
#include "modules/sound/SoundManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/feedback/FeedbackSounds.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Loomwork::Modules::SoundSystem
{
namespace
{
const auto registration = Engine::ComponentType<SoundManager>("SoundManager")
                              .Field("sfxAudioSource", &SoundManager::sfxAudioSource)
                              .Field("ambientAudioSource", &SoundManager::ambientAudioSource)
                              .Field("click", &SoundManager::click)
                              .Field("allSounds", &SoundManager::allSounds)
                              .Field("ambientSettings", &SoundManager::ambientSettings)
                              .Field("sfxSoundSettings", &SoundManager::sfxSoundSettings)
                              .Field("volumeSettings", &SoundManager::volumeSettings);
} // namespace

template <class Setting, class Value>
void SoundManager::Follow(Subscription<Setting, Value>& subscription, Setting* setting,
                          std::function<void(Value)> handler)
{
    // Leaving the old subscription first keeps a repeated Setup from ending up with two handlers
    // on one setting.
    Drop(subscription);
    if (!setting) return;
    subscription.setting = setting;
    subscription.id = setting->OnValueChanged.Subscribe(std::move(handler));
}

template <class Setting, class Value> void SoundManager::Drop(Subscription<Setting, Value>& subscription)
{
    // The setting asset may already be gone at shutdown; then there is nothing to leave.
    if (Setting* setting = subscription.setting.Get()) setting->OnValueChanged.Unsubscribe(subscription.id);
    // Emptied so that a second Drop finds no setting and does nothing.
    subscription = {};
}

// The argument is the setting's value, the opposite of the source's flag: true means audible, so
// mute becomes false.
void SoundManager::MuteAmbient(bool audible)
{
    if (Engine::AudioSource* source = ambientAudioSource.Get()) source->mute = !audible;
}

void SoundManager::MuteEffects(bool audible)
{
    if (Engine::AudioSource* source = sfxAudioSource.Get()) source->mute = !audible;
}

// Scales the volumes recorded in Setup, not the sources' present ones, so repeated changes do not
// compound: a source recorded at 0.8 plays at 0.4 for a setting of 0.5 and at 0.8 again for 1. A
// value that is not finite counts as 1, because std::clamp would let NaN through.
void SoundManager::ApplyVolume(float volume)
{
    // The setting clamps to its own range; the sources take 0 to 1 whatever that range is.
    const float scale = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (Engine::AudioSource* source = ambientAudioSource.Get()) source->volume = _ambientVolume * scale;
    if (Engine::AudioSource* source = sfxAudioSource.Get()) source->volume = _sfxVolume * scale;
}

void SoundManager::Setup(Core::LoomworkManager& loomwork)
{
    (void)loomwork;
    s_instance = this;
    _sounds.clear();
    for (std::size_t i = 0; i < allSounds.size(); ++i)
    {
        SoundData* sound = allSounds[i];
        if (!sound)
        {
            Engine::Log::Warning(fmt::format(
                "SoundManager on '{}': allSounds entry {} is empty and is skipped", Owner().Name(), i));
            continue;
        }
        if (!_sounds.try_emplace(sound->soundName, sound).second)
            Engine::Log::Warning(
                fmt::format("SoundManager on '{}': allSounds entry {} repeats the name '{}'; "
                            "the first sound of that name keeps it",
                            Owner().Name(), i, sound->soundName));
    }
    // Feedback players play their sounds by name through the engine's seam; without this handler every
    // click and hit sound of the board and the battle was dropped.
    if (Engine::Runtime::HasCurrent())
        Engine::Runtime::Current().Service<Engine::FeedbackSounds>().SetHandler(
            [](std::string_view name)
            {
                // Looks Instance up at each call instead of capturing this, so the handler does
                // nothing once the service is freed and follows a later service that takes its
                // place.
                if (SoundManager* sounds = Instance()) sounds->TryPlay(name);
            });
    // Follow only subscribes; the values already held are applied in OnStart.
    Follow<SaveValueSystem::SaveValueBool, bool>(_ambientSubscription, ambientSettings,
                                                 [this](bool value) { MuteAmbient(value); });
    Follow<SaveValueSystem::SaveValueBool, bool>(_sfxSubscription, sfxSoundSettings,
                                                 [this](bool value) { MuteEffects(value); });
    // Read ahead of the volume subscription below, because ApplyVolume overwrites source->volume
    // and needs these figures as its base.
    if (Engine::AudioSource* source = ambientAudioSource.Get()) _ambientVolume = source->volume;
    if (Engine::AudioSource* source = sfxAudioSource.Get()) _sfxVolume = source->volume;
    Follow<SaveValueSystem::SaveValueFloat, float>(_volumeSubscription, volumeSettings,
                                                   [this](float value) { ApplyVolume(value); });

    if (Engine::AudioSource* ambient = ambientAudioSource.Get())
    {
        ambient->loop = true;
        ambient->playOnWake = true;
        // A source that is not awake yet starts on its own when it wakes; one already playing
        // (woken with its own playOnWake) is not restarted.
        if (ambient->IsActiveAndEnabled() && !ambient->IsPlaying() && ambient->Clip()) ambient->Play();
    }
}

void SoundManager::OnStart()
{
    // A setting that is not assigned is passed over, which leaves the mute flag or volume of its
    // source as it stands.
    if (ambientSettings) MuteAmbient(ambientSettings->CurrentValue());
    if (sfxSoundSettings) MuteEffects(sfxSoundSettings->CurrentValue());
    if (volumeSettings) ApplyVolume(volumeSettings->CurrentValue());
}

void SoundManager::OnDisable()
{
    // The handlers capture this, so they must not outlive the component.
    Drop(_ambientSubscription);
    Drop(_sfxSubscription);
    Drop(_volumeSubscription);
}

bool SoundManager::PlaySound(SoundData* soundData)
{
    return soundData && soundData->PlayOneShot(sfxAudioSource.Get());
}

bool SoundManager::TryPlay(std::string_view soundName)
{
    // The look-up takes the string_view as it is, without building a std::string. Setup enters no
    // null sounds, so the pointer found needs no test.
    const auto it = _sounds.find(soundName);
    return it != _sounds.end() && it->second->PlayOneShot(sfxAudioSource.Get());
}

bool SoundManager::Click()
{
    // Plays from its own field, so the click need not be listed in allSounds.
    return click && click->PlayOneShot(sfxAudioSource.Get());
}
} // namespace Loomwork::Modules::SoundSystem
