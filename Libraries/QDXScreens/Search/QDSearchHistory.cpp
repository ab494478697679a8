/*
 * Reads and rewrites the stored history array through QDXUtility. Each addition rebuilds the whole
 * array and saves it in one call.
 */
#include "QDSearchHistory.h"

#include <algorithm>

#include "Libraries/QDUI/Controllers/QDXUtility.h"

QD_IMPLEMENT_CLASS(QDSearchHistory)

void QDSearchHistory::addHistoryOfForType(const std::string& keyword, int type) {
    const std::string entry = std::string(type == kShopSearchType ? kShopTypeWord : kItemTypeWord) + ":" + keyword;
    std::vector<std::string> entries = searchHistory().value_or(std::vector<std::string>());
    // Removes every equal entry, so a repeated search keeps a single copy, which the next line
    // moves to the front.
    std::erase(entries, entry);
    entries.insert(entries.begin(), entry);
    // Eleven entries after the insert drop the oldest one, leaving 10.
    if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
    Value stored = Value::array();
    for (const std::string& text : entries) stored.addObject(Value(text));
    QDXUtility::saveObjectForKey(stored, kHistoryKey);
}

void QDSearchHistory::clearHistory() { QDXUtility::removeObjectForKey(kHistoryKey); }

std::optional<std::vector<std::string>> QDSearchHistory::searchHistory() {
    Value stored = QDXUtility::objectForKey(kHistoryKey);
    if (!stored.isArray()) return std::nullopt;
    std::vector<std::string> entries;
    for (const Value& entry : *stored.arrayPtr())
        if (entry.isString()) entries.push_back(entry.stringValue());
    return entries;
}
