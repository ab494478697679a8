// Loads a page table's list page by page: the request URL is the table's pagination URL
// with {$pageNo$} and {$pageSize$} filled; each answer is parsed on a thread of its own
// into rows (one per group of rowItemRate items, from the table's pagination template,
// "@page" data) and item objects, which the main thread appends to the table and to
// itemObjectList. A table without pagination URL, template or key paths fails at once with
// "QDPaginationDataError"; an answer that is not JSON fails the same way and its cache
// entry is removed, the table left as it was.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDPageKit/QDPageParsing.h"
#include "Libraries/QDSDK/Classes/QDURLRequestModel.h"

class QDPage;
class QDPageTable;

class QDPagePaginationDataModel : public QDURLRequestModel {
    QD_CLASS(QDPagePaginationDataModel, QDURLRequestModel)
public:
    QDPagePaginationDataModel() = default;
    static std::shared_ptr<QDPagePaginationDataModel> initWithPageTableDataExpirationAge(
        std::shared_ptr<QDPageTable> pageTable, double age);

    const std::shared_ptr<QDPageTable>& pageTable() const { return pageTable_; }
    double dataExpirationAge() const { return dataExpirationAge_; }
    std::vector<std::shared_ptr<NSObject>>& itemObjectList() { return itemObjectList_; }
    void setItemObjectList(std::vector<std::shared_ptr<NSObject>> list) { itemObjectList_ = std::move(list); }

    // The pagination URL with the page number and size filled (no suffix), or nullopt when
    // a placeholder found no value.
    static std::optional<std::string> getRequestURLWithPaginationDataURLNextPagePageSize(const std::string& url,
                                                                                      int nextPage, int pageSize);
    void loadMore(unsigned cachePolicy, bool more) override;
    bool isOutdated() const override;
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;
    // Passes the flag to every delegate that registers "setIsStatusStabled:".
    void markedStabledStatus(bool stabled);

private:
    struct Record {
        int64_t totalCount = 0;
        int currentPage = 0;
        std::vector<std::shared_ptr<NSObject>> rowItems;
        std::vector<std::shared_ptr<NSObject>> itemObjects;
    };
    std::function<void()> handleRequestDidFinishLoadInBackground(const std::shared_ptr<URLRequest>& request,
                                                                 unsigned generation);
    void callSuperRequestDidFinishLoad(const std::shared_ptr<URLRequest>& request, Record record);

    std::shared_ptr<QDPageTable> pageTable_;
    double dataExpirationAge_ = 0;
    std::vector<std::shared_ptr<NSObject>> itemObjectList_;
    QDPageParsing::AnswerGeneration generation_;
    int parsesRunning_ = 0;  // answers being parsed (main thread)
};
