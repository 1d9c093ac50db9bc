#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "arc/ArcObject.h"
#include "arc/addons/debug/console/ConsoleUtil.h"
#include "lang/PropertyTable.h"

namespace {

using namespace arc;

/// The console's session with one game object bound as "player", as a debugging session would have it.
struct ConsoleBench {
    std::shared_ptr<ConsoleUtil::Session> session = ConsoleUtil::init();
    std::shared_ptr<ArcObject>            player = lang::make<ArcObject>(10, 20, 16, 16);

    ConsoleBench() { ConsoleUtil::registerObject("player", lang::PropertyTable::ref(player.get())); }
};

/// About 1 KB of arithmetic, comparisons, field reads and literals over the bound "player".
std::string kilobyteExpression() {
    std::string expression = "0";
    for (int i = 0; expression.size() < 1000; ++i) {
        expression += " + (player.y * " + std::to_string(i) + " - [1, 2.5, " + std::to_string(i) +
                      "][2] % 7) / (player.height > 3 ? 2 : 4)";
    }
    return expression;
}

/// A typical command: read two properties through their getters and write one through its setter.
void BM_OneLineCommand(benchmark::State& state) {
    ConsoleBench console;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConsoleUtil::runCommand("player.x = player.x + player.width * 0.5;"));
        console.player->set_x(10);
    }
}
BENCHMARK(BM_OneLineCommand)->Unit(benchmark::kMicrosecond);

/// A 1 KB expression of arithmetic, comparisons, field reads and literals, parsed and evaluated.
void BM_KilobyteExpression(benchmark::State& state) {
    ConsoleBench console;
    std::string  expression = kilobyteExpression();
    state.counters["bytes"] = static_cast<double>(expression.size());
    for (auto _ : state) benchmark::DoNotOptimize(ConsoleUtil::runCommand(expression));
}
BENCHMARK(BM_KilobyteExpression)->Unit(benchmark::kMicrosecond);

/// The same expression, parsed only: how the time of the one above splits between parsing and evaluation.
void BM_KilobyteParse(benchmark::State& state) {
    ConsoleBench console;
    std::string  expression = kilobyteExpression();
    for (auto _ : state) benchmark::DoNotOptimize(ConsoleUtil::parseCommand(expression));
}
BENCHMARK(BM_KilobyteParse)->Unit(benchmark::kMicrosecond);

}  // namespace
