// The software arithmetic against the processor's, measured side by side in
// one run: the n = 14 table computation on each unit (the ratio is printed
// as a counter), and the time per operation of +, *, / and sqrt.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/cosine_table.hpp"
#include "support/arithmetic/arithmetic.hpp"

namespace prismola {
namespace {

void useUnit(bool software) {
    (void)startArithmetic(Environment(software ? std::vector<std::string>{"NO87="} : std::vector<std::string>{}));
}

double table(std::int16_t n) {
    const double c = stepCosine(n);
    const double w = stepAngle(n);
    double ck = c, sum = 0;
    const std::int16_t m = rowCount(w);
    const StepSine step = stepSine(c);
    for (std::int16_t k = 2; k <= m; ++k) {
        ck = nextCosine(ck, c, step);
        sum += ck + rowAngle(k, w);
    }
    return sum;
}

// Seconds of one n = 14 table on each unit, the faster of a few runs.
double tableSeconds(bool software) {
    useUnit(software);
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(table(14));
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void TableN14(benchmark::State& state) {
    const bool software = state.range(0) != 0;
    for (auto _ : state) {
        useUnit(software);
        benchmark::DoNotOptimize(table(14));
    }
    state.SetLabel(software ? "software" : "processor");
}
BENCHMARK(TableN14)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both units in the same benchmark, interleaved, so the ratio is of one run.
void TableN14Ratio(benchmark::State& state) {
    double processor = 0, software = 0;
    for (auto _ : state) {
        processor += tableSeconds(false);
        software += tableSeconds(true);
    }
    state.counters["software/processor"] = software / processor;
    state.counters["processor_ms"] = 1e3 * processor / static_cast<double>(state.iterations());
    state.counters["software_ms"] = 1e3 * software / static_cast<double>(state.iterations());
}
BENCHMARK(TableN14Ratio)->Iterations(3)->Unit(benchmark::kMillisecond);

// Random normal operands of moderate size: the usual path of each operation.
std::vector<Extended> operands() {
    std::mt19937_64 random(14);
    std::vector<Extended> v(1024);
    for (Extended& x : v)
        x = makeExtended(false, extendedBias + static_cast<int>(random() % 64) - 32, random() | 1ULL << 63);
    return v;
}

enum Operation { Add, Multiply, Divide, SquareRoot };

template <Operation op>
void Operations(benchmark::State& state) {
    const ArithmeticUnit* unit = state.range(0) != 0 ? softwareArithmeticUnit() : processorRunArithmetic();
    if (unit == nullptr) {
        state.SkipWithError("no such unit in this build");
        return;
    }
    unit->start();
    const std::vector<Extended> v = operands();
    std::size_t i = 0;
    for (auto _ : state) {
        const Extended a = v[i & 1023], b = v[(i + 1) & 1023];
        ++i;
        if constexpr (op == Add) benchmark::DoNotOptimize(unit->add(a, b));
        if constexpr (op == Multiply) benchmark::DoNotOptimize(unit->multiply(a, b));
        if constexpr (op == Divide) benchmark::DoNotOptimize(unit->divide(a, b));
        if constexpr (op == SquareRoot) benchmark::DoNotOptimize(unit->squareRoot(a));
    }
    state.SetLabel(unit->name);
}
BENCHMARK(Operations<Add>)->Name("add")->Arg(0)->Arg(1);
BENCHMARK(Operations<Multiply>)->Name("multiply")->Arg(0)->Arg(1);
BENCHMARK(Operations<Divide>)->Name("divide")->Arg(0)->Arg(1);
BENCHMARK(Operations<SquareRoot>)->Name("squareRoot")->Arg(0)->Arg(1);

}  // namespace
}  // namespace prismola

BENCHMARK_MAIN();
