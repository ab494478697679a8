// Shared, copy-on-write holders of repeated record fields.
//
// Copying a holder shares its items; the first change through a holder whose
// items are shared copies them first. Copies may be made and dropped on
// different threads at once (the share count is atomic); the items themselves
// are changed only by the one thread that owns the holder.
#pragma once

#include <memory>
#include <vector>

template <class T>
class cow_struct {
public:
    cow_struct() : node_(std::make_shared<std::vector<T>>()) {}
    cow_struct(std::vector<T> items) : node_(std::make_shared<std::vector<T>>(std::move(items))) {}
    cow_struct(std::initializer_list<T> items) : node_(std::make_shared<std::vector<T>>(items)) {}
    cow_struct& operator=(std::vector<T> items) {
        node_ = std::make_shared<std::vector<T>>(std::move(items));
        return *this;
    }

    const std::vector<T>& items() const { return *node_; }
    size_t size() const { return node_->size(); }
    bool empty() const { return node_->empty(); }
    const T& operator[](size_t i) const { return (*node_)[i]; }
    auto begin() const { return node_->cbegin(); }
    auto end() const { return node_->cend(); }

    // The items for changing; copies them first when another holder shares them.
    std::vector<T>& mutableItems() {
        if (node_.use_count() > 1) node_ = std::make_shared<std::vector<T>>(*node_);
        return *node_;
    }
    void push_back(T item) { mutableItems().push_back(std::move(item)); }

    // Whether two holders share one node (for tests of the sharing).
    bool sharesWith(const cow_struct& other) const { return node_ == other.node_; }

    friend bool operator==(const cow_struct& a, const cow_struct& b) {
        return a.node_ == b.node_ || *a.node_ == *b.node_;
    }

private:
    std::shared_ptr<std::vector<T>> node_;
};

// The record-field type of a repeated field.
template <class T>
using VECTOR = cow_struct<T>;
