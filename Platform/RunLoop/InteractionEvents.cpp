/*
 * An atomic counter of nested begin calls; touches are ignored while it is above zero.
 */
#include "Platform/RunLoop/InteractionEvents.h"

#include <atomic>

namespace {
std::atomic<int> gIgnoring{0};
}

void InteractionEvents::beginIgnoring() { ++gIgnoring; }

void InteractionEvents::endIgnoring() {
    int current = gIgnoring.load();
    // Decrements only while the value is above zero; a failed exchange reloads current and the
    // loop retries, so the counter never goes below zero.
    while (current > 0 && !gIgnoring.compare_exchange_weak(current, current - 1)) {
    }
}

bool InteractionEvents::isIgnoring() { return gIgnoring.load() > 0; }

int InteractionEvents::ignoringCount() { return gIgnoring.load(); }
