#pragma once

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>

/** Runs the benchmarks named on the command line. The processor keeps presets and settings under HOME:
    it points at a scratch folder for the run, so a benchmark never touches a real user's files. */
inline int runBenchmarksInScratchHome(int argc, char** argv)
{
    char home[] = "/tmp/quorvel-bench-home-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return 2;
    setenv("HOME", home, 1);

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
