// The answer to a payment ("pay", "payment") and to the card check: the card
// paid with, the offer, and which further checks the payment needs.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPNewcardDiscountInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdErrorInfo.h"
#include "Libraries/SPForQuenda/Models/SPResultStatusInfo.h"

class SPOldCardPayInfo : public SPAnswerModel<SPOldCardPayInfo, SPResultStatusInfo> {
    QD_CLASS(SPOldCardPayInfo, SPResultStatusInfo)
    SP_PROPERTY(std::string, bankCode, setBankCode);    // "bankcode"
    SP_PROPERTY(std::string, bankName, setBankName);    // "bankname"
    SP_PROPERTY(int32_t, cardType, setCardType);        // "cardtype", three-way
    SP_PROPERTY(std::string, cardIndex, setCardIndex);  // "cardid"
    SP_PROPERTY(std::shared_ptr<SPNewcardDiscountInfo>, discountinfo, setDiscountinfo);  // "discountdetail", when present
    SP_PROPERTY(bool, needSmsCode, setNeedSmsCode);     // "smscode", exact true
    SP_PROPERTY(bool, needCvv2, setNeedCvv2);           // "cvv2", exact true
    SP_PROPERTY(bool, needPwd, setNeedPwd);             // "pwd", exact true
    SP_PROPERTY(bool, needValidate, setNeedValidate);   // "validate", exact true
    SP_PROPERTY(std::string, smsTip, setSmsTip);        // "smstip"
    SP_PROPERTY(std::optional<std::vector<std::shared_ptr<SPPwdErrorInfo>>>, errorList, setErrorList);  // "errlist"

public:
    static const SPFieldTable<SPOldCardPayInfo>& fields();
};
