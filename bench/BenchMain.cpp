// The benchmark program. Besides the usual Google Benchmark command line it
// runs paired figures:
//   bench --pairs[=REGEX] [--blocks=K]
// runs, for every pair whose name matches REGEX (all when absent), K blocks of
// the pair's two benchmarks in this one process, alternating which of the two
// goes first, and prints per pair the median CPU time per step of each side
// and the median of the per-block ratios (subject / baseline). Pairing in
// blocks keeps the other load of a shared machine out of the ratio as far as
// it can be: both halves of a block see nearly the same machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "PhysicsLayout.h"

namespace {

struct Pair {
    std::string Name;
    std::string Subject;
    std::string Baseline;
};

std::vector<Pair> AllPairs() {
    using BenchLayout::Name;
    using BenchLayout::PhysicsState;
    std::vector<Pair> pairs;
    for (PhysicsState s : {PhysicsState::Rest, PhysicsState::Awake, PhysicsState::Drop}) {
        for (int n : BenchLayout::SIZES) {
            std::string tail = std::string(Name(s)) + "/" + std::to_string(n);
            pairs.push_back({"Engine/" + tail, "Physics/Engine/" + tail, "Physics/Bare/" + tail});
        }
    }
    for (PhysicsState s : {PhysicsState::Rest, PhysicsState::Drop}) {
        for (int n : BenchLayout::SIZES) {
            std::string tail = std::string(Name(s)) + "/" + std::to_string(n);
            pairs.push_back({"Garage/" + tail, "Garage/" + tail, "Physics/BareGarage/" + tail});
        }
    }
    // bench/GarageBench.cpp and PhysicsBench.cpp: one part dragged through the
    // Rest garage, against a kinematic box placed on the same path each step,
    // and against one moving along it with the velocity the library derives.
    for (const char* bare : {"Drag", "DragMoving"}) {
        for (int n : BenchLayout::SIZES) {
            pairs.push_back({"Garage/" + std::string(bare) + "/" + std::to_string(n), "Garage/Drag/" + std::to_string(n),
                             "Physics/BareGarage/" + std::string(bare) + "/" + std::to_string(n)});
        }
    }
    // bench/RaceBench.cpp: the race while its walls burst, and while it drives.
    for (const char* phase : {"Burst", "Drive"}) {
        pairs.push_back({std::string("Race/") + phase, std::string("Race/") + phase + "/Engine",
                         std::string("Race/") + phase + "/Bare"});
    }
    return pairs;
}

// Keeps the CPU time per iteration of the last run, prints nothing.
class Collector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) {
                Failed = true;
                continue;
            }
            Last = r.GetAdjustedCPUTime();
        }
    }
    double Last = 0;
    bool Failed = false;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) * 0.5;
}

double RunOne(const std::string& name, bool& failed) {
    Collector c;
    std::string filter = "^" + name + "(/[a-z_]+:.*)?$";
    if (benchmark::RunSpecifiedBenchmarks(&c, filter) != 1 || c.Failed) failed = true;
    return c.Last;
}

int RunPairs(const std::string& pattern, int blocks) {
    std::regex filter(pattern.empty() ? ".*" : pattern);
    std::printf("%-18s %14s %14s %8s %8s %8s  (%d blocks, CPU time per step)\n", "pair", "subject us", "baseline us",
                "ratio", "min", "max", blocks);
    int failures = 0;
    for (const Pair& p : AllPairs()) {
        if (!std::regex_search(p.Name, filter)) continue;
        std::vector<double> subject, baseline, ratios;
        bool failed = false;
        for (int b = 0; b < blocks && !failed; ++b) {
            double s = 0, base = 0;
            if (b % 2 == 0) {
                base = RunOne(p.Baseline, failed);
                s = RunOne(p.Subject, failed);
            } else {
                s = RunOne(p.Subject, failed);
                base = RunOne(p.Baseline, failed);
            }
            if (failed || !(base > 0)) break;
            subject.push_back(s);
            baseline.push_back(base);
            ratios.push_back(s / base);
        }
        if (failed || ratios.empty()) {
            std::printf("%-18s failed\n", p.Name.c_str());
            ++failures;
            continue;
        }
        std::printf("%-18s %14.2f %14.2f %8.3f %8.3f %8.3f\n", p.Name.c_str(), Median(subject), Median(baseline),
                    Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool pairs = false;
    std::string pattern;
    int blocks = 9;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pairs") == 0) {
            pairs = true;
        } else if (std::strncmp(argv[i], "--pairs=", 8) == 0) {
            pairs = true;
            pattern = argv[i] + 8;
        } else if (std::strncmp(argv[i], "--blocks=", 9) == 0) {
            blocks = std::max(1, std::atoi(argv[i] + 9));
        } else {
            rest.push_back(argv[i]);
        }
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
    if (pairs) return RunPairs(pattern, blocks);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
