// A row object of the group-buying lists that stands for a list: the group of up to
// three items of a row of the list screen (entries are QDSwarmItem objects), or the
// city names of one letter of the city chooser (entries are texts). Cells tell such a
// row from the list screen's loading row by its class.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class QDXSwarmListRow : public NSObject {
    QD_CLASS(QDXSwarmListRow, NSObject)
public:
    QDXSwarmListRow() = default;
    explicit QDXSwarmListRow(Array entries) : entries_(std::move(entries)) {}

    template <class T>
    static std::shared_ptr<QDXSwarmListRow> rowWithObjects(const std::vector<std::shared_ptr<T>>& objects) {
        Array entries;
        for (const auto& object : objects) entries.emplace_back(std::static_pointer_cast<NSObject>(object));
        return std::make_shared<QDXSwarmListRow>(std::move(entries));
    }
    static std::shared_ptr<QDXSwarmListRow> rowWithTexts(const std::vector<std::string>& texts);

    const Array& entries() const { return entries_; }
    size_t count() const { return entries_.size(); }
    // The texts among the entries, in order.
    std::vector<std::string> texts() const;

private:
    Array entries_;
};
