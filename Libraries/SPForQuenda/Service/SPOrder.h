// One order handed to the payment kit: the picture the cashier shows for it and
// its payment trade number, the only value the kit sends about the order.
// Unchangeable once made.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class SPOrder : public NSObject {
    QD_CLASS(SPOrder, NSObject)
public:
    SPOrder() = default;
    SPOrder(std::optional<std::string> tradePicPath, std::string tradeNum)
        : tradePicPath_(std::move(tradePicPath)), tradeNum_(std::move(tradeNum)) {}
    static std::shared_ptr<SPOrder> initWithImageTradeNum(std::optional<std::string> tradePicPath, std::string tradeNum) {
        return std::make_shared<SPOrder>(std::move(tradePicPath), std::move(tradeNum));
    }

    // The picture's URL; nothing when the order has none.
    const std::optional<std::string>& tradePicPath() const { return tradePicPath_; }
    const std::string& tradeNum() const { return tradeNum_; }

private:
    std::optional<std::string> tradePicPath_;
    std::string tradeNum_;
};

using SPOrderList = std::vector<std::shared_ptr<SPOrder>>;
