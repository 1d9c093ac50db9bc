#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "arc/ArcObject.h"
#include "arc/addons/debug/console/ConsoleUtil.h"
#include "lang/Error.h"
#include "lang/PropertyTable.h"
#include "lang/script/ScriptInterp.h"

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

/// The same text the given number of times.
std::string repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

/// About 1 KB of stores of the value named `value` into one record, each into a field of its own.
std::string storesOf(const std::string& value, int count) {
    std::string command = "r = {}";
    for (int i = 0; i < count; ++i) command += "; r.f" + std::to_string(i) + " = " + value;
    return command;
}

/// 150 stores of a value nested 100,000 deep, which earlier commands built 45 levels at a time.
void BM_StoresOfADeepValue(benchmark::State& state) {
    ConsoleBench console;
    ConsoleUtil::runCommand("a = []");
    std::string deepen = "a = " + repeated("[", 45) + "a" + repeated("]", 45);
    for (int i = 0; i < 2223; ++i) ConsoleUtil::runCommand(deepen);
    std::string stores = storesOf("a", 150);
    state.counters["bytes"] = static_cast<double>(stores.size());
    for (auto _ : state) benchmark::DoNotOptimize(ConsoleUtil::runCommand(stores));
}
BENCHMARK(BM_StoresOfADeepValue)->Unit(benchmark::kMillisecond);

/// The longest a command can walk: each store of the deep value follows a store into it, which forgets the walk
/// before, until the command's budget refuses it.
void BM_StoresThatForgetTheirWalks(benchmark::State& state) {
    ConsoleBench console;
    ConsoleUtil::runCommand("a = [0]");
    std::string deepen = "a = " + repeated("[", 45) + "a" + repeated("]", 45);
    for (int i = 0; i < 2223; ++i) ConsoleUtil::runCommand(deepen);
    std::string stores = "r = {}" + repeated("; r.f = a; a[1] = 0", 1000);
    for (auto _ : state) {
        try {
            ConsoleUtil::runCommand(stores);
        } catch (const lang::Error& refused) {
            benchmark::DoNotOptimize(refused.what());
        }
    }
    state.counters["walked"] = static_cast<double>(ConsoleUtil::interp().lock()->budget().walked());
}
BENCHMARK(BM_StoresThatForgetTheirWalks)->Unit(benchmark::kMillisecond);

/// 100 stores of a value of two million numbers in 100 arrays.
void BM_StoresOfAWideValue(benchmark::State& state) {
    ConsoleBench  console;
    lang::Dynamic wide = lang::Dynamic::makeArray();
    for (int i = 0; i < 100; ++i) {
        lang::Dynamic numbers = lang::Dynamic::makeArray();
        numbers.array().assign(20000, lang::Dynamic(i));
        wide.array().push_back(numbers);
    }
    ConsoleUtil::interp().lock()->variables.set("w", wide);
    std::string stores = storesOf("w", 100);
    for (auto _ : state) benchmark::DoNotOptimize(ConsoleUtil::runCommand(stores));
}
BENCHMARK(BM_StoresOfAWideValue)->Unit(benchmark::kMillisecond);

/// A command that builds a little in a session whose variables hold nearly all they may, in empty arrays: what the
/// session budget costs when it must measure what the variables hold before each command.
void BM_CommandInAFullSession(benchmark::State& state) {
    ConsoleBench        console;
    lang::ScriptExprPtr keep = ConsoleUtil::parseCommand("k = [k" + repeated(", []", 16000) + "]");
    ConsoleUtil::runCommand("k = null");
    try {
        for (;;) ConsoleUtil::runExpr(keep);
    } catch (const lang::Error&) {
        // Full.
    }
    for (auto _ : state) benchmark::DoNotOptimize(ConsoleUtil::runCommand("t = 'x'"));
    state.counters["held"] = static_cast<double>(ConsoleUtil::interp().lock()->session().held());
}
BENCHMARK(BM_CommandInAFullSession)->Unit(benchmark::kMillisecond);

/// One 800-byte command of 100 blocks, each declaring one local, after 100,000 top-level `var`s.
void BM_BlocksAmongManyLocals(benchmark::State& state) {
    ConsoleBench console;
    for (int i = 0; i < 100000; i += 10000) {
        std::string declarations = "var v" + std::to_string(i);
        for (int j = i + 1; j < i + 10000; ++j) declarations += "; var v" + std::to_string(j);
        ConsoleUtil::runCommand(declarations);
    }
    std::string blocks = repeated("{var q};", 100);
    state.counters["bytes"] = static_cast<double>(blocks.size());
    for (auto _ : state) benchmark::DoNotOptimize(ConsoleUtil::runCommand(blocks));
}
BENCHMARK(BM_BlocksAmongManyLocals)->Unit(benchmark::kMillisecond);

}  // namespace
