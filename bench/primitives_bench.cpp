// Per-call cost of the power primitives: the fast first step (with its MPFR
// fallback) against the MPFR-only reference, on the arguments the cosine
// table meets: squares of cosines (x = 2, y in (0.5, 1)) and fractions f in
// (0, 0.5). The reference is the named peer; compare the pairs' times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/arithmetic/power/power_primitives.hpp"

namespace {

using prismola::Extended;
using prismola::extendedBias;
using prismola::makeExtended;

constexpr std::size_t argumentCount = 4096;

std::vector<Extended> cosines() {
    std::mt19937_64 engine(1);
    std::vector<Extended> ys;
    for (std::size_t i = 0; i < argumentCount; ++i)
        ys.push_back(makeExtended(false, extendedBias - 1, engine() | (1ULL << 63)));  // (0.5, 1)
    return ys;
}

std::vector<Extended> fractions() {
    std::mt19937_64 engine(2);
    std::uniform_real_distribution<double> uniform(0.0, 0.5);
    std::vector<Extended> fs;
    for (std::size_t i = 0; i < argumentCount; ++i) {
        // a uniform double in (0, 0.5) as an extended value
        const double f = uniform(engine);
        int exponent = 0;
        const double m = std::frexp(f, &exponent);  // f = m 2^exponent, m in [0.5, 1)
        fs.push_back(makeExtended(false, extendedBias + exponent - 1, static_cast<std::uint64_t>(std::ldexp(m, 64))));
    }
    return fs;
}

template <Extended (*primitive)(Extended, Extended)>
void squareOfCosine(benchmark::State& state) {
    const std::vector<Extended> ys = cosines();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(primitive(prismola::extendedTwo, ys[i]));
        i = (i + 1) % ys.size();
    }
}

template <Extended (*primitive)(Extended)>
void fraction(benchmark::State& state) {
    const std::vector<Extended> fs = fractions();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(primitive(fs[i]));
        i = (i + 1) % fs.size();
    }
}

BENCHMARK(squareOfCosine<prismola::mulLog2>)->Name("mulLog2/fast");
BENCHMARK(squareOfCosine<prismola::mulLog2Reference>)->Name("mulLog2/mpfr");
BENCHMARK(fraction<prismola::exp2Minus1>)->Name("exp2Minus1/fast");
BENCHMARK(fraction<prismola::exp2Minus1Reference>)->Name("exp2Minus1/mpfr");

// The console report, then each fast step's time as a fraction of its
// MPFR peer's from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // one repetition's time, or the median of several
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                nanoseconds_[name] = run.GetAdjustedCPUTime();
                medians_[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !medians_[name]) {
                nanoseconds_[name] = run.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* primitive : {"mulLog2", "exp2Minus1"}) {
            const std::string name = primitive;
            const auto fast = nanoseconds_.find(name + "/fast"), peer = nanoseconds_.find(name + "/mpfr");
            if (fast == nanoseconds_.end() || peer == nanoseconds_.end()) continue;
            std::printf("%s: fast %.1f ns, mpfr %.1f ns per call: fast / mpfr = %.4f (%.1fx faster)\n", primitive,
                        fast->second, peer->second, fast->second / peer->second, peer->second / fast->second);
        }
    }

private:
    std::map<std::string, double> nanoseconds_;
    std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
