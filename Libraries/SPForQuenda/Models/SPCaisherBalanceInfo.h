// The cashier's answer ("getBalance"): the order, the payer's funds, the saved
// cards and the banks for a new card, and which checks paying needs.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBankInfo.h"
#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"
#include "Libraries/SPForQuenda/Models/SPCardInfo.h"
#include "Libraries/SPForQuenda/Models/SPMoneyInfo.h"

class SPCaisherBalanceInfo : public SPAnswerModel<SPCaisherBalanceInfo, SPBaseInfo> {
    QD_CLASS(SPCaisherBalanceInfo, SPBaseInfo)
    SP_PROPERTY(std::string, productName, setProductName);  // "goodsname"
    SP_PROPERTY(std::string, seller, setSeller);            // "merchantname"
    SP_PROPERTY(std::string, payType, setPayType);          // "paytype"
    SP_PROPERTY(std::string, tradefee, setTradefee);        // "tradefee"
    SP_PROPERTY(std::shared_ptr<SPMoneyInfo>, balance, setBalance);  // "balance", when present
    SP_PROPERTY(std::shared_ptr<SPMoneyInfo>, coupon, setCoupon);    // "coupon", when present
    SP_PROPERTY(std::shared_ptr<SPMoneyInfo>, point, setPoint);      // "point", when present
    SP_PROPERTY(std::vector<std::shared_ptr<SPCardInfo>>, cardlistArray, setCardlistArray);  // "cardlist"; empty when missing
    SP_PROPERTY(bool, hasDiscount, setHasDiscount);            // "bankdiscount", truth value
    SP_PROPERTY(bool, needPwd, setNeedPwd);                    // "pwd", truth value
    SP_PROPERTY(bool, isDisplayNoPwdTip, setIsDisplayNoPwdTip);  // "nopwdtip", truth value
    SP_PROPERTY(std::vector<std::shared_ptr<SPBankInfo>>, banklistArray, setBanklistArray);  // "banklist"; empty when missing

public:
    static const SPFieldTable<SPCaisherBalanceInfo>& fields();
};
