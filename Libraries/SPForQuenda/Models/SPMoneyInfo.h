// One of the payer's funds in the cashier answer (balance, coupon or points):
// the amount, the count and whether the service ticks it.
#pragma once

#include <string>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPMoneyInfo : public NSObject {
    QD_CLASS(SPMoneyInfo, NSObject)
    SP_READONLY_PROPERTY(std::string, money);
    SP_READONLY_PROPERTY(std::string, count);
    SP_READONLY_PROPERTY(bool, checked);

public:
    SPMoneyInfo() = default;
    SPMoneyInfo(std::string money, std::string count, bool checked)
        : money_(std::move(money)), count_(std::move(count)), checked_(checked) {}
    static std::shared_ptr<SPMoneyInfo> initWithMoneyAndCountChecked(std::string money, std::string count, bool checked) {
        return std::make_shared<SPMoneyInfo>(std::move(money), std::move(count), checked);
    }

    // "money", "count" and "checked" (truth value).
    static SPFieldTable<SPMoneyInfo> fields();
};
