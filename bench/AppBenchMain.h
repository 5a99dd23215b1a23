#pragma once

#include "core/app/App.h"

#include <benchmark/benchmark.h>

// The main of a benchmark program that needs the application object (its settings, its lists,
// a GUI for widgets): offscreen unless a platform is asked for.
inline int RunBenchmarksWithApp(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    core::app::App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
