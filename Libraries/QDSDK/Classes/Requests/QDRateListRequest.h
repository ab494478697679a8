// One page of an item's ratings from the marketplace's rating pages: a GET of
// "<serviceClient.ratePageURL>/detail_rate.htm" with "userNumId", "auctionNumId",
// "showContent", "currentPage", "isMore" and "siteId" "7" (no open-platform
// parameters, no signature). The page may put other text before its JSON: the answer
// is read from its first "{". An answer without JSON is a failure with a
// QDErrorResponse (code "JSON").
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Platform/Foundation/NSDecimalNumber.h"

class QDRateListRequest : public VOXRequest {
    QD_CLASS(QDRateListRequest, VOXRequest)
public:
    // GET, showContent YES, isMore NO, no parameters of the open platform.
    QDRateListRequest();

    // The six parameters, which it answers (unsigned).
    Dictionary dataForRequest() override;
    std::string urlForRequest() override;
    void requestFinished(const std::shared_ptr<HTTPRequest>& request) override;

    // The answer text from its first "{" on (whole without one).
    static std::string jsonPartOfPage(const std::string& text);

    const std::shared_ptr<NSDecimalNumber>& userId() const { return userId_; }
    void setUserId(std::shared_ptr<NSDecimalNumber> value) { userId_ = std::move(value); }
    const std::shared_ptr<NSDecimalNumber>& itemId() const { return itemId_; }
    void setItemId(std::shared_ptr<NSDecimalNumber> value) { itemId_ = std::move(value); }
    bool showContent() const { return showContent_; }
    void setShowContent(bool value) { showContent_ = value; }
    int32_t page() const { return page_; }
    void setPage(int32_t value) { page_ = value; }
    bool isMore() const { return isMore_; }
    void setIsMore(bool value) { isMore_ = value; }

private:
    std::shared_ptr<NSDecimalNumber> userId_, itemId_;
    bool showContent_ = true;
    int32_t page_ = 0;
    bool isMore_ = false;
};
