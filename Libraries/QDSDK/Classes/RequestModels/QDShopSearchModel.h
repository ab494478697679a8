// The older shop search: each loadShopList() sends a new gateway request for
// "com.quenda.search.api.getShopList" (10 shops a page, sorted "coefp", page
// currentPage, type and keyword; without the user's session). The model does not read
// the answer: its owner reads searchRequest()'s responseJSON when the model finishes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class QDShopSearchModel : public QDSDKRequestModel {
    QD_CLASS(QDShopSearchModel, QDSDKRequestModel)
public:
    static constexpr const char* kMethod = "com.quenda.search.api.getShopList";

    QDShopSearchModel() = default;
    ~QDShopSearchModel() override;

    // A request still running from an earlier call is cancelled without a report.
    void loadShopList();

    const std::optional<std::string>& keyWord() const { return keyWord_; }
    void setKeyWord(std::optional<std::string> value) { keyWord_ = std::move(value); }
    const std::optional<std::string>& type() const { return type_; }
    void setType(std::optional<std::string> value) { type_ = std::move(value); }
    const std::shared_ptr<KAPIRequest>& searchRequest() const { return searchRequest_; }

private:
    std::optional<std::string> keyWord_, type_;
    std::shared_ptr<KAPIRequest> searchRequest_;
};
