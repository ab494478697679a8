// The new card to sign: bank, card number and type, the typed inputs and
// whether the card is to be saved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Libraries/SPForQuenda/Models/SPNeedInputData.h"

class SPSignCardData : public NSObject {
    QD_CLASS(SPSignCardData, NSObject)
    SP_PROPERTY(std::string, bankCode, setBankCode);
    SP_PROPERTY(std::string, cardIndex, setCardIndex);  // the card number
    SP_PROPERTY(int32_t, cardType, setCardType);        // 1 credit, 0 debit
    SP_PROPERTY(std::shared_ptr<SPNeedInputData>, needinputData, setNeedinputData);
    SP_PROPERTY(bool, saveCard, setSaveCard);

public:
    SPSignCardData() = default;
};
