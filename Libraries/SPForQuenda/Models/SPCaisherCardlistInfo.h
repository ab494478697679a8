// The cashier's list of saved cards ("getCardList").
#pragma once

#include <memory>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"
#include "Libraries/SPForQuenda/Models/SPCardInfo.h"

class SPCaisherCardlistInfo : public SPBaseInfo {
    QD_CLASS(SPCaisherCardlistInfo, SPBaseInfo)
    SP_PROPERTY(std::vector<std::shared_ptr<SPCardInfo>>, cardlistArray, setCardlistArray);  // "cardlist"; empty when missing

public:
    SPCaisherCardlistInfo() = default;
    static std::shared_ptr<SPCaisherCardlistInfo> initWithData(const Value& data) {
        return readAnswer<SPCaisherCardlistInfo>(data);
    }

protected:
    void readData(const Value& data) override;
};
