// A guarantee of an item ("guarantees" of an item-detail answer): title and icon.
#pragma once

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiItemGuarantee : public QDModel {
    QD_CLASS(QDKapiItemGuarantee, QDModel)
public:
    QDText title, icon;
};
