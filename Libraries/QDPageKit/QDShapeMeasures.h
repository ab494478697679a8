// What view items of the same shape measured during one measuring pass of a layout: the
// content size by view class, the attributes that decide the size and the room. A row of
// many alike items (a grid of pictures) builds one view to measure them all. The outermost
// layout being measured opens the table (Scope) and it goes when that layout is measured,
// so nothing measured is kept beyond the pass. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/Value.h"

class QDShapeMeasures {
public:
    // Opens the table for the pass unless one is open already.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        QDShapeMeasures* opened_ = nullptr;
    };

    // The table of the pass under way, or nullptr outside one.
    static QDShapeMeasures* current();

    static std::string keyOf(const std::string& viewClass, const Value& shape, CGSize room);
    std::optional<CGSize> find(const std::string& key) const;
    void keep(std::string key, CGSize content) { shapes_.emplace(std::move(key), content); }

private:
    std::unordered_map<std::string, CGSize> shapes_;
};
