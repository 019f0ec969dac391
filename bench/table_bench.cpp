// The cost of the table itself: the n = 14 computation (24 576 rows) and the
// number text of each printed value, against the C library's own "%.16g"
// formatting of the same values as the peer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "app/cosine_table.hpp"
#include "console/output/number_text.hpp"
#include "support/arithmetic/arithmetic.hpp"

namespace prismola {
namespace {

void tableN14(benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const double c = stepCosine(14);
        const double w = stepAngle(14);
        const std::int16_t m = rowCount(w);
        double ck = c, sum = 0;
        const StepSine step = stepSine(c);
        for (int k = 2; k <= m; ++k) {
            ck = nextCosine(ck, c, step);
            sum += ck + rowAngle(static_cast<std::int16_t>(k), w);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 24575);
    // against the 7.65 ms that this computation took before the fast
    // primitives' 2^-90 first step and the fused row step
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["ratio_to_7.65ms"] = ms / 7.65;
}
BENCHMARK(tableN14)->Unit(benchmark::kMillisecond);

std::vector<double> tableValues() {
    std::vector<double> values;
    const double c = stepCosine(14), w = stepAngle(14);
    double ck = c;
    const StepSine step = stepSine(c);
    for (int k = 2; k <= 24576; ++k) {
        ck = nextCosine(ck, c, step);
        values.push_back(ck);
        values.push_back(rowAngle(static_cast<std::int16_t>(k), w));
    }
    return values;
}

void numberTextPerCall(benchmark::State& state) {
    const std::vector<double> values = tableValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(numberText(values[i]).view().size());
        if (++i == values.size()) i = 0;
    }
}
BENCHMARK(numberTextPerCall);

void printfPerCall(benchmark::State& state) {  // the peer
    const std::vector<double> values = tableValues();
    std::size_t i = 0;
    char text[32];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.16g", values[i]));
        if (++i == values.size()) i = 0;
    }
}
BENCHMARK(printfPerCall);

}  // namespace
}  // namespace prismola

// The arithmetic is started as the program's start-up starts it.
int main(int argc, char** argv) {
    (void)prismola::startArithmetic({});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
