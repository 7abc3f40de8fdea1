#include "engine/storage/SaveStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr int SavesPerRun = 1000;

// A save store in a fresh folder under the system temp folder, removed afterwards.
class BenchStore
{
public:
    BenchStore()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _dir = pattern;
        store.Open(_dir);
        for (int i = 0; i < SavesPerRun; ++i)
            keys.push_back("CurrentWalletValue" + std::to_string(i));
    }
    ~BenchStore()
    {
        store.Close();
        std::error_code error;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, error);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    Engine::SaveStore store;
    std::vector<std::string> keys;

private:
    std::filesystem::path _dir;
};

// 1,000 saves, each its own commit (and sync) as a value written at once; time per 1,000.
void BM_StoreSaveOneByOne(benchmark::State& state)
{
    BenchStore bench;
    if (!bench.store.IsPersistent()) state.SkipWithError("no store file");
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        for (int i = 0; i < SavesPerRun; ++i)
            bench.store.Save(bench.keys[i], i + round);
    }
    state.SetItemsProcessed(state.iterations() * SavesPerRun);
}
BENCHMARK(BM_StoreSaveOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 saves in one batch, as the framework saves every service at focus loss; time per 1,000.
void BM_StoreSaveBatch(benchmark::State& state)
{
    BenchStore bench;
    if (!bench.store.IsPersistent()) state.SkipWithError("no store file");
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        Engine::SaveStore::Batch batch(bench.store);
        for (int i = 0; i < SavesPerRun; ++i)
            bench.store.Save(bench.keys[i], i + round);
    }
    state.SetItemsProcessed(state.iterations() * SavesPerRun);
}
BENCHMARK(BM_StoreSaveBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 loads of saved keys (answered from memory); time per 1,000.
void BM_StoreLoad(benchmark::State& state)
{
    BenchStore bench;
    {
        Engine::SaveStore::Batch batch(bench.store);
        for (int i = 0; i < SavesPerRun; ++i)
            bench.store.Save(bench.keys[i], i);
    }
    for (auto _ : state)
    {
        int sum = 0;
        for (int i = 0; i < SavesPerRun; ++i)
            sum += bench.store.Load(bench.keys[i], 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * SavesPerRun);
}
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMicrosecond);
} // namespace
