// The search history (class methods only): the user default "searchHistory", an array
// of at most 10 entries, newest first, each the type word and the keyword as typed
// joined by ":" ("宝贝:耳机" for an item search, "店铺:耳机" for a shop search). A repeated
// search moves its entry to the front. Every change is written at once (QDXUtility).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class QDSearchHistory : public NSObject {
    QD_CLASS(QDSearchHistory, NSObject)
public:
    static constexpr const char* kHistoryKey = "searchHistory";
    static constexpr size_t kMaxEntries = 10;
    // Search types, as the search bar, the type switch and the main screen number them.
    static constexpr int kItemSearchType = 0;
    static constexpr int kShopSearchType = 1;
    static constexpr const char* kItemTypeWord = "宝贝";
    static constexpr const char* kShopTypeWord = "店铺";

    QDSearchHistory() = delete;

    // Type 1 is a shop search; any other type an item search.
    static void addHistoryOfForType(const std::string& keyword, int type);
    static void clearHistory();
    // The stored entries, or nothing when no history is stored.
    static std::optional<std::vector<std::string>> searchHistory();
};
