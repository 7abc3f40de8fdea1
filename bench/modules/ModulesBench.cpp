// The progress modules' per-event paths, and the framework save that writes their changes.

#include "core/LoomworkManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Storage.h"
#include "modules/colors/ColorManager.h"
#include "modules/pool/SimplePool.h"
#include "modules/savevalues/SaveValueBool.h"
#include "modules/savevalues/SaveValueFloat.h"
#include "modules/savevalues/SaveValueManager.h"
#include "modules/scores/ScoreManager.h"
#include "modules/sound/SoundManager.h"
#include "modules/wallets/WalletsManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

using namespace Loomwork::Modules;

namespace
{
// Built on the first call and then shared by every Setup call here; as a function-local static it
// outlives each benchmark's runtime.
Loomwork::Core::LoomworkManager& Manager()
{
    static Loomwork::Core::LoomworkManager manager;
    return manager;
}

// A reward paid into a wallet with a display and a counter listening, as each enemy kill does.
void BM_WalletAdd(benchmark::State& state)
{
    // Not named again, but declared first so that it is alive during Setup and destroyed after the
    // wallet.
    Engine::Runtime runtime;
    WalletSystem::Wallet wallet;
    wallet.Setup();
    int seen = 0;
    wallet.OnCurrentAmountChanged.Subscribe([&seen](int v) { seen += v; });
    wallet.OnWalletModified.Subscribe([&seen](WalletSystem::Wallet::WalletModifyData d)
                                      { seen += d.ModifiedAmount; });
    for (auto _ : state)
    {
        wallet.Add(1);
        // Keeps the balance bounded however many iterations run: 1,000,000 is left alone,
        // 1,000,001 triggers the reset. The check and the reset are part of the timed loop.
        if (wallet.CurrentAmount() > 1000000) wallet.ResetWallet();
    }
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_WalletAdd);

// The score counterpart of the wallet run, with one listener instead of two.
void BM_ScoreAdd(benchmark::State& state)
{
    Engine::Runtime runtime;
    ScoreSystem::ScoreData score;
    score.Setup();
    int seen = 0;
    score.OnScoreModified.Subscribe([&seen](ScoreSystem::ScoreData::ScoreModifyData d)
                                    { seen += d.CurrentScore; });
    for (auto _ : state)
    {
        score.Add(1);
        // The same bound as in the wallet run; the reset happens only once the score has passed
        // 1,000,000.
        if (score.CurrentScore() > 1000000) score.ResetCompletely();
    }
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_ScoreAdd);

// A volume slider dragged: one SetValue per frame, a listener applying it.
void BM_SaveValueFloatSetValue(benchmark::State& state)
{
    Engine::Runtime runtime;
    SaveValueSystem::SaveValueFloat volume;
    volume.Setup();
    float applied = 0.0f;
    volume.OnValueChanged.Subscribe([&applied](float v) { applied = v; });
    float value = 0.0f;
    for (auto _ : state)
    {
        // The test looks at the previous value, so the slider goes one step past 1 before it
        // returns to 0. Each call therefore passes a value different from the last one, and no
        // pass repeats a setting.
        value = value > 1.0f ? 0.0f : value + 0.01f;
        volume.SetValue(value);
    }
    benchmark::DoNotOptimize(applied);
}
BENCHMARK(BM_SaveValueFloatSetValue);

// An effect by name on the silent back end (look-up, random pitch, one-shot start), 40 known names.
void BM_SoundTryPlay(benchmark::State& state)
{
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("Bench");
    Engine::SceneObject& root = scene.CreateObject("Sound");
    auto& sfx = root.AddComponent<Engine::AudioSource>();
    auto& manager = root.AddComponent<SoundSystem::SoundManager>();
    manager.sfxAudioSource = &sfx;
    // Sized up front and not grown later: allSounds keeps the addresses of these elements, which a
    // reallocation would leave dangling.
    std::vector<SoundSystem::SoundData> sounds(40);
    auto clip = Engine::AudioClip::FromSamples("Hit", 1, 8000, std::vector<float>(400, 0.1f));
    for (std::size_t i = 0; i < sounds.size(); ++i)
    {
        sounds[i].soundName = "Sound" + std::to_string(i);
        // All forty entries share one clip, so they differ only by name.
        sounds[i].SetClip(clip);
        manager.allSounds.push_back(&sounds[i]);
    }
    // Comes after the source and the sound list are filled in, so Setup sees the complete manager.
    manager.Setup(Manager());
    // "Sound17" is the eighteenth of the forty entries, so the name asked for is neither first nor
    // last. No frame is stepped between calls.
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.TryPlay("Sound17"));
}
BENCHMARK(BM_SoundTryPlay);

// Time to get the next object from a pool of 16, asked for by component type; nothing is handed
// back or deactivated between calls.
void BM_SimplePoolGetNextObject(benchmark::State& state)
{
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("Bench");
    Engine::SceneObject& root = scene.CreateObject("Pool");
    auto& pool = root.AddComponent<PoolSystem::SimplePool>();
    for (int i = 0; i < 16; ++i)
    {
        Engine::SceneObject& object = root.CreateChild("Item");
        // GetNextObject is asked for an AudioSource below, so each pooled child carries one.
        object.AddComponent<Engine::AudioSource>();
        pool.pooledObjects.emplace_back(&object);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(pool.GetNextObject<Engine::AudioSource>());
}
BENCHMARK(BM_SimplePoolGetNextObject);

// The modules' part of the framework save at focus loss, into a store file: two wallets, a score,
// two settings and the palette index changed, each service saving in one commit.
void BM_ModulesSaveToFile(benchmark::State& state)
{
    // mkdtemp overwrites the six X characters in this buffer, so afterwards the string is the real
    // folder name, used both to open the store and to remove the folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
    const bool made = mkdtemp(pattern.data()) != nullptr;
    {
        // The inner scope destroys the runtime, and with it the storage service, before the folder
        // is removed below.
        Engine::Runtime runtime;
        // Without a folder, Open is not called at all. SkipWithError does not return: the set-up
        // below still runs, but the timed loop then makes no passes.
        if (!made || !runtime.Service<Engine::Storage>().Open(pattern)) state.SkipWithError("no store file");
        Engine::Scene& scene = runtime.Scenes().CreateScene("Bench");
        Engine::SceneObject& root = scene.CreateObject("Services");
        WalletSystem::Wallet money, diamond;
        money.walletID = "Money";
        diamond.walletID = "Diamond";
        ScoreSystem::ScoreData score;
        SaveValueSystem::SaveValueBool music;
        music.itemID = "Music";
        SaveValueSystem::SaveValueFloat volume;
        volume.itemID = "Volume";
        ColorSystem::ColorPalette palettes[4];
        auto& wallets = root.AddComponent<WalletSystem::WalletsManager>();
        wallets.money = &money;
        wallets.wallets = {&diamond};
        auto& scores = root.AddComponent<ScoreSystem::ScoreManager>();
        scores.mainScore = &score;
        auto& settings = root.AddComponent<SaveValueSystem::SaveValueManager>();
        settings.saveValues = {&music, &volume};
        auto& colors = root.AddComponent<ColorSystem::ColorManager>();
        colors.palettes = {&palettes[0], &palettes[1], &palettes[2], &palettes[3]};
        // Collected by interface, so a manager added to this object later is set up too. This must
        // follow the assignments above, since Setup runs on the managers as they are wired here.
        std::vector<Loomwork::Core::ISetup*> setups;
        root.GetComponents(setups);
        for (auto* s : setups)
            s->Setup(Manager());
        // Gathered once outside the loop, so the component look-up is not timed; no component is
        // added afterwards.
        std::vector<Loomwork::Core::ISave*> saves;
        root.GetComponents(saves);
        for (auto _ : state)
        {
            money.Add(1);
            diamond.Add(1);
            score.Add(1);
            music.Toggle();
            // The same value every pass, so after the first pass this call no longer changes the
            // volume, while the music flag flips each time.
            volume.SetValue(0.5f);
            colors.NextPalette();
            // Needs a name: an unnamed temporary would end before the saves. It lives to the end
            // of the pass, so closing the batch is timed along with the saves.
            const Engine::SaveStore::Batch batch(runtime.Service<Engine::Storage>().Saves());
            for (auto* s : saves)
                s->Save();
        }
    }
    std::error_code error;
    // Skipped when mkdtemp failed, as there is then no folder to remove. The error_code overload
    // keeps a failed removal from throwing.
    if (made) std::filesystem::remove_all(pattern, error);
}
// Wall-clock time, because waiting for the disk does not count as CPU time.
BENCHMARK(BM_ModulesSaveToFile)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
