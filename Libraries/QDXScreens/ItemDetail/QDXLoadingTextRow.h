// The row object that stands at the end of the item page's paged lists (rates, deal
// records) while more can be loaded: it carries the text "loading" and is shown by
// LoadingPromptTableViewCell. The lists' table delegates call loadNextPageWhenShown
// for every cell about to be shown, so showing that row asks for the next page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class UITableView;
class UITableViewCell;

class QDXLoadingTextRow : public NSObject {
    QD_CLASS(QDXLoadingTextRow, NSObject)
public:
    static constexpr const char* kLoadingText = "loading";
    std::string text = kLoadingText;

    // For a loading cell: the model of the table's data source loads its next page
    // (default cache policy, more YES). Any other cell: nothing.
    static void loadNextPageWhenShown(UITableView* tableView, UITableViewCell* cell);

    // The object of a list's row: the entry at the row, the loading row just past the
    // entries, nothing beyond.
    template <class T>
    static std::shared_ptr<NSObject> objectAtRow(const std::vector<std::shared_ptr<T>>& entries, int64_t row,
                                                 const std::shared_ptr<NSObject>& loadingRow) {
        if (row >= 0 && row < int64_t(entries.size())) return entries[size_t(row)];
        if (row == int64_t(entries.size())) return loadingRow;
        return nullptr;
    }
};
