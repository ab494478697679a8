// The cashier's list of banks for a new card ("getBankList").
#pragma once

#include <memory>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBankInfo.h"
#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"

class SPCaisherBanklistInfo : public SPAnswerModel<SPCaisherBanklistInfo, SPBaseInfo> {
    QD_CLASS(SPCaisherBanklistInfo, SPBaseInfo)
    SP_PROPERTY(std::vector<std::shared_ptr<SPBankInfo>>, banklistArray, setBanklistArray);  // "banklist"; empty when missing

public:
    static const SPFieldTable<SPCaisherBanklistInfo>& fields();
};
