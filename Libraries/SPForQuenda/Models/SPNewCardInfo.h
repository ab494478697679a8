// The answer to a new card's number ("verifyCardNo"): the bank and card type,
// what the bank knows of the holder, which inputs the form needs, the offer and tips.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"
#include "Libraries/SPForQuenda/Models/SPCardUserInfo.h"
#include "Libraries/SPForQuenda/Models/SPNeedInputInfo.h"
#include "Libraries/SPForQuenda/Models/SPNewcardDiscountInfo.h"
#include "Libraries/SPForQuenda/Models/SPTipInfo.h"

class SPNewCardInfo : public SPAnswerModel<SPNewCardInfo, SPBaseInfo> {
    QD_CLASS(SPNewCardInfo, SPBaseInfo)
    SP_PROPERTY(std::string, bankName, setBankName);    // "bankname"
    SP_PROPERTY(std::string, bankCode, setBankCode);    // "bankcode"
    SP_PROPERTY(int32_t, cardType, setCardType);        // "cardtype", two-way
    SP_PROPERTY(std::string, cardIndex, setCardIndex);  // "cardno"
    SP_PROPERTY(bool, saveCard, setSaveCard);           // "savecard", truth value
    SP_PROPERTY(std::shared_ptr<SPCardUserInfo>, userinfo, setUserinfo);          // "userinfo", when present
    SP_PROPERTY(std::shared_ptr<SPNeedInputInfo>, needInputinfo, setNeedInputinfo);  // "needinput", when present
    SP_PROPERTY(std::shared_ptr<SPNewcardDiscountInfo>, discount, setDiscount);   // "discountdetail", when present
    SP_PROPERTY(std::optional<std::vector<std::shared_ptr<SPTipInfo>>>, tipinfo, setTipinfo);  // "tips", when present
    SP_PROPERTY(std::string, tradeFee, setTradeFee);    // "tradefee"

public:
    static const SPFieldTable<SPNewCardInfo>& fields();
};
