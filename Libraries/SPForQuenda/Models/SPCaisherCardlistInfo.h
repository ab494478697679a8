// The cashier's list of saved cards ("getCardList").
#pragma once

#include <memory>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"
#include "Libraries/SPForQuenda/Models/SPCardInfo.h"

class SPCaisherCardlistInfo : public SPAnswerModel<SPCaisherCardlistInfo, SPBaseInfo> {
    QD_CLASS(SPCaisherCardlistInfo, SPBaseInfo)
    SP_PROPERTY(std::vector<std::shared_ptr<SPCardInfo>>, cardlistArray, setCardlistArray);  // "cardlist"; empty when missing

public:
    static const SPFieldTable<SPCaisherCardlistInfo>& fields();
};
