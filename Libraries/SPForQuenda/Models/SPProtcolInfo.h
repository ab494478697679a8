// The answer with a card's quick-payment agreement text.
#pragma once

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"

class SPProtcolInfo : public SPAnswerModel<SPProtcolInfo, SPBaseInfo> {
    QD_CLASS(SPProtcolInfo, SPBaseInfo)
    SP_PROPERTY(std::string, bankName, setBankName);    // "bankname"
    SP_PROPERTY(std::string, bankCode, setBankCode);    // "bankcode"
    SP_PROPERTY(std::string, cardIndex, setCardIndex);  // "cardindex"
    SP_PROPERTY(std::string, protocol, setProtocol);    // "protocol": the agreement text
    SP_PROPERTY(int32_t, cardType, setCardType);        // "cardtype", two-way

public:
    static const SPFieldTable<SPProtcolInfo>& fields();
};
