#include "Libraries/QDPageKit/QDShapeMeasures.h"

#include <cstdio>

#include "Platform/Runtime/JSON.h"

namespace {
thread_local QDShapeMeasures* currentShapeMeasures = nullptr;
}  // namespace

QDShapeMeasures::Scope::Scope() {
    if (currentShapeMeasures) return;
    opened_ = new QDShapeMeasures;
    currentShapeMeasures = opened_;
}

QDShapeMeasures::Scope::~Scope() {
    if (!opened_) return;
    currentShapeMeasures = nullptr;
    delete opened_;
}

QDShapeMeasures* QDShapeMeasures::current() { return currentShapeMeasures; }

std::string QDShapeMeasures::keyOf(const std::string& viewClass, const Value& shape, CGSize room) {
    char size[64];
    std::snprintf(size, sizeof size, "%.17g,%.17g\n", double(room.width), double(room.height));
    return viewClass + "\n" + size + JSON::write(shape);
}

std::optional<CGSize> QDShapeMeasures::find(const std::string& key) const {
    auto found = shapes_.find(key);
    if (found == shapes_.end()) return std::nullopt;
    return found->second;
}
