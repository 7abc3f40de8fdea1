#include "modules/sound/SoundManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/feedback/FeedbackSounds.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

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
                              .Field("sfxSoundSettings", &SoundManager::sfxSoundSettings);
} // namespace

void SoundManager::Follow(Subscription& subscription, SaveValueSystem::SaveValueBool* setting,
                          std::function<void(bool)> handler)
{
    Drop(subscription);
    if (!setting) return;
    subscription.setting = setting;
    subscription.id = setting->OnValueChanged.Subscribe(std::move(handler));
}

void SoundManager::Drop(Subscription& subscription)
{
    // The setting asset may already be gone at shutdown; then there is nothing to leave.
    if (SaveValueSystem::SaveValueBool* setting = subscription.setting.Get())
        setting->OnValueChanged.Unsubscribe(subscription.id);
    subscription = {};
}

void SoundManager::MuteAmbient(bool audible)
{
    if (Engine::AudioSource* source = ambientAudioSource.Get()) source->mute = !audible;
}

void SoundManager::MuteEffects(bool audible)
{
    if (Engine::AudioSource* source = sfxAudioSource.Get()) source->mute = !audible;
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
                if (SoundManager* sounds = Instance()) sounds->TryPlay(name);
            });
    Follow(_ambientSubscription, ambientSettings, [this](bool value) { MuteAmbient(value); });
    Follow(_sfxSubscription, sfxSoundSettings, [this](bool value) { MuteEffects(value); });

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
    if (ambientSettings) MuteAmbient(ambientSettings->CurrentValue());
    if (sfxSoundSettings) MuteEffects(sfxSoundSettings->CurrentValue());
}

void SoundManager::OnDisable()
{
    Drop(_ambientSubscription);
    Drop(_sfxSubscription);
}

bool SoundManager::PlaySound(SoundData* soundData)
{
    return soundData && soundData->PlayOneShot(sfxAudioSource.Get());
}

bool SoundManager::TryPlay(std::string_view soundName)
{
    const auto it = _sounds.find(soundName);
    return it != _sounds.end() && it->second->PlayOneShot(sfxAudioSource.Get());
}

bool SoundManager::Click()
{
    return click && click->PlayOneShot(sfxAudioSource.Get());
}
} // namespace Loomwork::Modules::SoundSystem
