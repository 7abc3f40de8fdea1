/*
 * Times the mixer's Render, the silent back end's Update and the decoding of a WAV file held in
 * memory. Fill loads a mixer with looping noise voices, and the benchmarks then call Render or
 * Update over and over on that same mixer, so playback carries on from one iteration to the next.
 * Clips, sources and buffers are made before the timed loops and stay out of the results.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Random.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>

using Engine::AudioClip;
using Engine::AudioMixer;

namespace
{
constexpr std::size_t CallbackFrames = 512; // what the SDL back end asks for at a time

// The product seconds * rate is cut to whole frames before it is multiplied by the channels, so
// the samples always fill complete frames: 2 channels at 44100 Hz for 1.0 second give 88200
// floats.
std::shared_ptr<const AudioClip> Noise(int channels, int rate, double seconds)
{
    Engine::Random random(3);
    std::vector<float> s(static_cast<std::size_t>(seconds * rate) * static_cast<std::size_t>(channels));
    for (float& x : s)
        x = random.Range(-0.5f, 0.5f);
    return AudioClip::FromSamples("Noise", channels, rate, std::move(s));
}

// `voices` looping sources at scattered pitches, half mono 22050 Hz, half stereo 44100 Hz.
void Fill(AudioMixer& mixer, int voices, bool muted)
{
    const auto mono = Noise(1, 22050, 1.0);
    const auto stereo = Noise(2, 44100, 1.0);
    Engine::Random random(9);
    for (int i = 0; i < voices; ++i)
    {
        const auto source = mixer.CreateSource();
        mixer.SetSettings(source, {0.5f, random.Range(0.75f, 1.25f), muted, true});
        // Even voices get mono and odd ones stereo, so a run with 1 voice measures mono alone,
        // while 8 voices play four of each.
        mixer.Play(source, i % 2 ? stereo : mono);
    }
}
} // namespace

// One audio callback's worth of mixing.
static void BM_MixerRender(benchmark::State& state)
{
    AudioMixer mixer(48000, AudioMixer::DefaultVoiceCapacity);
    Fill(mixer, static_cast<int>(state.range(0)), false);
    std::vector<float> out(CallbackFrames * AudioMixer::OutputChannels);
    for (auto _ : state)
    {
        mixer.Render(out.data(), CallbackFrames);
        // These two calls make the compiler treat the buffer as read, so the mixing can't be
        // dropped as unused work.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // An item is one frame of one voice: 8 voices count 512 * 8 = 4096 items per callback, which
    // keeps the rates comparable between voice counts.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(CallbackFrames) * state.range(0));
}
BENCHMARK(BM_MixerRender)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

// Muted voices only advance.
static void BM_MixerRenderMuted(benchmark::State& state)
{
    AudioMixer mixer(48000, AudioMixer::DefaultVoiceCapacity);
    Fill(mixer, static_cast<int>(state.range(0)), true);
    std::vector<float> out(CallbackFrames * AudioMixer::OutputChannels);
    for (auto _ : state)
    {
        mixer.Render(out.data(), CallbackFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixerRenderMuted)->Arg(64);

// The headless per-frame cost: one 60 Hz frame of silent playback.
static void BM_SilentBackendUpdate(benchmark::State& state)
{
    Engine::SilentAudioBackend backend(48000);
    Fill(backend.Mixer(), static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        backend.Update(1.0f / 60.0f);
}
BENCHMARK(BM_SilentBackendUpdate)->Arg(8)->Arg(64);

// Load time, not a frame cost: the six-second ambient clip from memory.
static void BM_WavDecodeMusic(benchmark::State& state)
{
    std::ifstream in(std::filesystem::path(KESTRUNE_ASSETS_DIR) / "sounds" / "Music.wav", std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::WavDecoder::Decode(bytes, "Music"));
    // Throughput counts the bytes of the encoded file, not the decoded samples.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_WavDecodeMusic);
