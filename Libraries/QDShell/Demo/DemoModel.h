// One item of the demo list, filled by key from a JSON object of the demo document.
#pragma once

#include <string>

#include "Libraries/QDSDK/Classes/QDURLRequestModel.h"

class DemoModel : public QDURLRequestModel {
    QD_CLASS(DemoModel, QDURLRequestModel)
public:
    DemoModel() = default;

    std::string title, pic_url, price, freight_payer, num_iid;
};
