// The lists under the search field before anything is typed, over a QDVozSearchModel:
// the section "搜索历史" with the stored search history (newest first, one
// QDXSearchHistoryItem per entry) and the section "热门搜索" with the hot words (one
// QDXHotSearchItem per word, its tag the word's rank: its index in hotKeyword, the
// first one's for a repeated word). After init only the history section stands (also
// without entries); after a load each section stands only when it has rows.
#pragma once

#include "Platform/TableFramework/DataSources/SectionedDataSource.h"

class QDXHotSearchAndHistoryDataSource : public SectionedDataSource {
    QD_CLASS(QDXHotSearchAndHistoryDataSource, SectionedDataSource)
public:
    static constexpr const char* kHistorySectionTitle = "搜索历史";
    static constexpr const char* kHotSearchSectionTitle = "热门搜索";

    QDXHotSearchAndHistoryDataSource();

    // Builds both sections again (see above).
    void reArrangeData();

    void tableViewDidLoadModel(UITableView* tableView) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;

private:
    static Section historyRows();
};
