// SpineBench.cpp -- saving the progress record: the JSON text, the write and its commit.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/face/EngineTypes.h"
#include "shell/GameTypes.h"
#include "shell/PersistentDataManager.h"

namespace {

void BM_SaveDataRoundTrip(benchmark::State& state) {
    auto dir =
        std::filesystem::temp_directory_path() / ("ph-bench-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ph::RegisterEngineTypes();
    RegisterGameTypes();
    ph::Log::SetStdout(false);
    ph::EngineOptions o;
    o.contentDir = std::string(PH_SOURCE_DIR) + "/content";
    o.prefsPath = (dir / "prefs.sqlite3").string();
    {
        ph::Engine engine(o);
        engine.Start();
        engine.Step(1.0 / 60);
        PersistentDataManager* p = PersistentDataManager::instance.Get();
        int coins = 0;
        for (auto _ : state) {
            p->gameData->Coins = ++coins;
            p->SaveData();  // serialise, write and commit (synced), read back, log
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveDataRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
