/*
 * Keeps one thread-local pointer to the open table. A Scope sets it only when none is set, and
 * clears it only if that Scope set it, so nested scopes all share the outermost table. thisTurn
 * hands out one shared table until a task posted to the main run loop drops it.
 */
#include "Libraries/QDPageKit/QDShapeMeasures.h"

#include <cstdio>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Runtime/JSON.h"

namespace {
thread_local QDShapeMeasures* currentShapeMeasures = nullptr;
}  // namespace

QDShapeMeasures::Scope::Scope() : Scope(nullptr) {}

QDShapeMeasures::Scope::Scope(std::shared_ptr<QDShapeMeasures> table) {
    if (currentShapeMeasures) return;
    opened_ = table ? std::move(table) : std::make_shared<QDShapeMeasures>();
    currentShapeMeasures = opened_.get();
}

QDShapeMeasures::Scope::~Scope() {
    if (opened_) currentShapeMeasures = nullptr;
}

std::shared_ptr<QDShapeMeasures> QDShapeMeasures::thisTurn() {
    // While kept holds a table, every call returns that table; the reset posted when it is made
    // lets the first call of the next turn build a fresh one.
    static std::shared_ptr<QDShapeMeasures> kept;
    if (!kept) {
        kept = std::make_shared<QDShapeMeasures>();
        NSRunLoop::mainRunLoop()->post([] { kept.reset(); });
    }
    return kept;
}

QDShapeMeasures* QDShapeMeasures::current() { return currentShapeMeasures; }

std::string QDShapeMeasures::keyOf(const std::string& viewClass, const Value& shape, CGSize room) {
    char size[64];
    // %.17g writes every digit of the room, so rooms that differ only in their last bits get
    // different keys. The class line and the room line come before the JSON.
    std::snprintf(size, sizeof size, "%.17g,%.17g\n", double(room.width), double(room.height));
    return viewClass + "\n" + size + JSON::write(shape);
}

std::optional<CGSize> QDShapeMeasures::find(const std::string& key) const {
    auto found = shapes_.find(key);
    if (found == shapes_.end()) return std::nullopt;
    return found->second;
}
