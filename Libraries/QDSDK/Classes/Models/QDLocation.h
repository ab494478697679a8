// An address as the open-platform services give it (users, items, shipments).
#pragma once

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDLocation : public QDModel {
    QD_CLASS(QDLocation, QDModel)
public:
    QDText zip, address, city, state /* the province */, country, district;
};
