// What view items of the same shape measured during one measuring pass of a layout: the
// content size by view class, the attributes that decide the size and the room. A row of
// many alike items (a grid of pictures) builds one view to measure them all. The outermost
// layout being measured opens the table (Scope) and it goes when that layout is measured,
// so nothing measured is kept beyond the pass. The page table's rows share one table for a
// turn of the main run loop (thisTurn): the heights a table asks for in one go measure row
// after row of the same shape once. Main thread only.
#pragma once

#include <memory>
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
        // Opens the given table instead of a new one.
        explicit Scope(std::shared_ptr<QDShapeMeasures> table);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<QDShapeMeasures> opened_;
    };

    // A table kept until the current turn of the main run loop ends (fonts, styles or the
    // screen may change after it, so nothing is kept longer).
    static std::shared_ptr<QDShapeMeasures> thisTurn();

    // The table of the pass under way, or nullptr outside one.
    static QDShapeMeasures* current();

    static std::string keyOf(const std::string& viewClass, const Value& shape, CGSize room);
    std::optional<CGSize> find(const std::string& key) const;
    void keep(std::string key, CGSize content) { shapes_.emplace(std::move(key), content); }

private:
    std::unordered_map<std::string, CGSize> shapes_;
};
