// What the application's frame benchmarks share: the runner launched once with the
// placeholder delegate (1024 x 768, landscape, scale 1, with the status bar), screens
// shown as the window's root, and frames drawn as the window asks for them.
//
// QD_BENCH_PICTURES=DIR writes the screens measured as PNG files into DIR.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "LargeAllocations.h"
#include "Platform/Renderer/ScreenRenderer.h"

class UIViewController;
class UIWindow;

namespace app_frames {

// The launched application's key window.
UIWindow& window();
// The placeholder controller the application started with.
std::shared_ptr<UIViewController> placeholder();
// Makes the controller the window's root and runs what that asked for.
void show(const std::shared_ptr<UIViewController>& controller);
// The display as NAME.png in QD_BENCH_PICTURES, when set.
void savePicture(const char* name);

// Frames as the window asks for them, after a few warm ones: each runs `change`
// (moving a table is part of the frame, asking for layout is what a changed view
// does), then the renderer draws the display into its kept surface if anything
// changed. Drawn frames and large blocks are counted.
template <class Change>
void frames(benchmark::State& state, Change change) {
    for (int warm = 0; warm < 3; ++warm) ScreenRenderer::renderFrame();
    LargeAllocations::Count before = LargeAllocations::sinceStart();
    int64_t drawn = 0;
    for (auto _ : state) {
        change();
        drawn += ScreenRenderer::renderFrameIfChanged() ? 1 : 0;
    }
    LargeAllocations::Count after = LargeAllocations::sinceStart();
    double n = double(state.iterations());
    state.counters["drawn_per_frame"] = double(drawn) / n;
    state.counters["large_allocs_per_frame"] = double(after.blocks - before.blocks) / n;
    state.counters["large_KB_per_frame"] = double(after.bytes - before.bytes) / n / 1024;
}

}  // namespace app_frames
