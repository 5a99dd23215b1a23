#pragma once

#include <chrono>

namespace core::app {

// How long an owner waits for a thread of its own to stop before it goes on without it. The
// waits are bounded so that a thread stuck in a read never holds up the program for good.
namespace BoundedWaits {

using std::chrono::milliseconds;

/// The marker reader, asked to stop while it reads.
constexpr milliseconds MarkerReaderStop{2000};
/// The map converter, asked to stop by its owner or by the map-drawing window's closing.
constexpr milliseconds ConverterStop{15000};
/// The splash window's loader, asked to stop while it still loads.
constexpr milliseconds LoaderStop{5000};
/// The map's reader of facet pictures, asked to stop while it reads: a read is not broken
/// off, and the largest facet's two pictures take a few seconds.
constexpr milliseconds FacetPictureStop{6000};
/// The threads kept past their owners (BackgroundThreads), at the end of the run.
constexpr milliseconds BackgroundThreadsAtExit{5000};

} // namespace BoundedWaits

} // namespace core::app
