// The answer to signing a new card and paying with it ("sign", "payFullUsingCard").
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPDiscountInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdErrorInfo.h"
#include "Libraries/SPForQuenda/Models/SPResultStatusInfo.h"

class SPSignNewCardInfo : public SPAnswerModel<SPSignNewCardInfo, SPResultStatusInfo> {
    QD_CLASS(SPSignNewCardInfo, SPResultStatusInfo)
    SP_PROPERTY(std::string, bankCode, setBankCode);    // "bankcode"
    SP_PROPERTY(std::string, bankName, setBankName);    // "bankname"
    SP_PROPERTY(std::string, cardIndex, setCardIndex);  // "cardid"
    SP_PROPERTY(int32_t, cardType, setCardType);        // "cardtype", two-way
    SP_PROPERTY(bool, needSmscode, setNeedSmscode);     // "smscode", exact true
    // "discount", when present: card type two-way, every key but "discountname".
    SP_PROPERTY(std::shared_ptr<SPDiscountInfo>, discountinfo, setDiscountinfo);
    SP_PROPERTY(std::optional<std::vector<std::shared_ptr<SPPwdErrorInfo>>>, errorlist, setErrorlist);  // "errlist"
    SP_PROPERTY(std::string, smsTip, setSmsTip);        // "smstip"

public:
    static const SPFieldTable<SPSignNewCardInfo>& fields();
};
