// The cashier's list of banks for a new card ("getBankList").
#pragma once

#include <memory>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBankInfo.h"
#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"

class SPCaisherBanklistInfo : public SPBaseInfo {
    QD_CLASS(SPCaisherBanklistInfo, SPBaseInfo)
    SP_PROPERTY(std::vector<std::shared_ptr<SPBankInfo>>, banklistArray, setBanklistArray);  // "banklist"; empty when missing

public:
    SPCaisherBanklistInfo() = default;
    static std::shared_ptr<SPCaisherBanklistInfo> initWithData(const Value& data) {
        return readAnswer<SPCaisherBanklistInfo>(data);
    }

protected:
    void readData(const Value& data) override;
};
