// The seller's description of one item ("quenda.item.get" on the open platform, without
// the user's session, "fields" "num_iid,desc"). The answer's "item"."desc" is kept as one
// HTML document, "<html><body>" + the description + "</body></html>": the description is
// the seller's markup and stays markup (the web view draws it as a browser does). An
// answer without a description keeps the text held before. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class VOXRequest;

class QDItemDetailWebDescModel : public QDSDKRequestModel {
    QD_CLASS(QDItemDetailWebDescModel, QDSDKRequestModel)
public:
    static constexpr const char* kMethod = "quenda.item.get";
    static constexpr const char* kFields = "num_iid,desc";

    QDItemDetailWebDescModel() = default;
    // initWithItemId:
    explicit QDItemDetailWebDescModel(std::string itemId) : itemId_(std::move(itemId)) {}
    ~QDItemDetailWebDescModel() override;

    const std::string& itemId() const { return itemId_; }
    // nil until an answer with a description arrived.
    const QDText& webDesc() const { return webDesc_; }

    // load:more: (both arguments change nothing); nothing while a load runs.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    // Drops the description only.
    void reset() override { webDesc_.reset(); }

    const std::shared_ptr<VOXRequest>& request() const { return request_; }

private:
    std::string itemId_;
    QDText webDesc_;
    std::shared_ptr<VOXRequest> request_;
};
