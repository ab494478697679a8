/*
 * Builds rows from plain texts and reads texts back out; reading skips each entry that holds no
 * string, so a row of item objects yields an empty list.
 */
#include "QDXSwarmListRow.h"

QD_IMPLEMENT_CLASS(QDXSwarmListRow)

std::shared_ptr<QDXSwarmListRow> QDXSwarmListRow::rowWithTexts(const std::vector<std::string>& texts) {
    Array entries;
    for (const auto& text : texts) entries.emplace_back(text);
    return std::make_shared<QDXSwarmListRow>(std::move(entries));
}

std::vector<std::string> QDXSwarmListRow::texts() const {
    std::vector<std::string> out;
    for (const Value& entry : entries_)
        if (const std::string* text = entry.stringPtr()) out.push_back(*text);
    return out;
}
