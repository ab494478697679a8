// The search history in the user defaults: entries made of the type word and the keyword,
// newest first, at most ten, written at once.
#include <gtest/gtest.h>

#include "Libraries/QDXScreens/Search/QDSearchHistory.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/Storage/TemporaryHome.h"

namespace {

using History = std::vector<std::string>;

class SearchHistory : public ::testing::Test {
protected:
    TemporaryHome home;
};

}  // namespace

// Each case starts from a cleared history, adds its searches with addHistoryOfForType and reads
// the list back after home.relaunch(), so the expected entries must survive the relaunch. Types 0
// and 7 give the same type word, so in the third case the type-7 search merges with the type-0
// entry and moves it to the front.
TEST_F(SearchHistory, EntriesAreTypedNewestFirstAndUnique) {
    struct Search {
        std::string keyword;
        int type;
    };
    struct Case {
        const char* name;
        std::vector<Search> searches;
        History expected;
    };
    History eleven;
    std::vector<Search> elevenSearches;
    // Eleven searches, k1 to k11; the expected list runs from k11 down to k2, ten entries with k1,
    // the oldest, dropped.
    for (int i = 1; i <= 11; ++i) elevenSearches.push_back({"k" + std::to_string(i), 0});
    for (int i = 11; i >= 2; --i) eleven.push_back("宝贝:k" + std::to_string(i));
    const Case cases[] = {
        {"a repeated search moves to the front", {{"a", 0}, {"b", 0}, {"a", 0}}, {"宝贝:a", "宝贝:b"}},
        {"an eleventh search drops the oldest", elevenSearches, eleven},
        {"item and shop searches are two entries", {{"耳机", 1}, {"耳机", 0}, {"耳机", 7}}, {"宝贝:耳机", "店铺:耳机"}},
        {"a keyword with colons is kept whole", {{"a:b:", 1}}, {"店铺:a:b:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDSearchHistory::clearHistory();
        for (const Search& s : c.searches) QDSearchHistory::addHistoryOfForType(s.keyword, s.type);
        home.relaunch();  // written at once
        EXPECT_EQ(QDSearchHistory::searchHistory(), c.expected);
    }
}

// Clearing must delete the key itself, so after the relaunch objectForKey is nil and
// searchHistory() is nullopt, as on a fresh home.
TEST_F(SearchHistory, ClearingRemovesTheKey) {
    EXPECT_EQ(QDSearchHistory::searchHistory(), std::nullopt);
    QDSearchHistory::addHistoryOfForType("a", 0);
    QDSearchHistory::clearHistory();
    home.relaunch();
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey(QDSearchHistory::kHistoryKey).isNil());
    EXPECT_EQ(QDSearchHistory::searchHistory(), std::nullopt);
}
