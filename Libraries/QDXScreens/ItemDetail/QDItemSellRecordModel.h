// The recent deals of one item, fifteen a page, from the marketplace's web site (a
// plain JSON page, not the gateway): "/json/show_buyer_list.htm" on the configured
// deal-record host, asked with a GET whose query is, in this order,
//
//   bid_page=<page>&page_size=15&item_type=b&ends=<server time, seconds>
//   &starts=1308580762000&item_id=<item>&seller_num_id=<seller>&wap=y&sbn=<signature>
//
// ("starts" is a fixed value in milliseconds; the server expects it so), every value
// percent-escaped, and the header "refer" set to the configured page address. The
// signature is the lower-case hex MD5 of the item id, the configured 32-character
// salt and the seller's user id run together; the server checks it.
//
// An answer whose "ret" does not begin with "SUCCESS" is a failed load (error
// "QDSDKRequestError" 0) that keeps the page number. Otherwise the page is counted,
// "data"."list" is appended and more pages are expected while "data"."endPage" is the
// text "false" and the page brought records. A load while one runs is dropped.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDAuctionDetailItem.h"
#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class HTTPRequest;

class QDItemSellRecordModel : public QDSDKRequestModel {
    QD_CLASS(QDItemSellRecordModel, QDSDKRequestModel)
public:
    using RecordList = std::vector<std::shared_ptr<QDSellRecordItem>>;
    static constexpr const char* kPath = "/json/show_buyer_list.htm";
    static constexpr int kPageSize = 15;
    static constexpr const char* kStarts = "1308580762000";
    static constexpr const char* kBaseURLKeyPath = "itemDetail.dealRecordBaseURL";
    static constexpr const char* kReferKeyPath = "itemDetail.dealRecordReferURL";
    static constexpr const char* kSaltKeyPath = "secrets.dealRecordSigningSalt";
    static constexpr const char* kReferHeader = "refer";
    // Deal pages are short; a longer answer fails.
    static constexpr size_t kMaxPageBytes = 1 << 20;

    // initWithItem:
    explicit QDItemSellRecordModel(std::shared_ptr<QDItem> item = nullptr);
    ~QDItemSellRecordModel() override;

    const std::shared_ptr<QDItem>& item() const { return item_; }
    const RecordList& sellRecordList() const { return sellRecordList_; }
    bool hasMoreData() const { return hasMoreData_; }
    void setHasMoreData(bool more) { hasMoreData_ = more; }

    // The signature of an item and seller with a salt (lower-case hex MD5 of the three run together).
    static std::string signature(const std::string& itemId, const std::string& salt, const std::string& sellerId);
    // The address of the next page (bid_page = currentPage + 1).
    std::string nextPageURL() const;

    // The base's reset, then the list emptied, currentPage and totalCount 0.
    void reset() override;
    // Lets a running request go without a report; the delegates hear modelDidCancelLoad.
    void cancel() override;
    // Both arguments are ignored; nothing while a load runs.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

private:
    std::string itemId() const;
    std::string sellerId() const;

    std::shared_ptr<QDItem> item_;
    RecordList sellRecordList_;
    bool hasMoreData_ = false;
    std::shared_ptr<HTTPRequest> request_;  // from the send until it reports
};
