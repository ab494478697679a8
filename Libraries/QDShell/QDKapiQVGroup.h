// A messaging contact group of the app user, as the gateway's messaging methods send it.
#pragma once

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiQVGroup : public QDModel {
    QD_CLASS(QDKapiQVGroup, QDModel)
public:
    QDText groupId;  // "id"
    QDText parentId, name, onlineUserCount, allUserCount;

    const KeyMap* keyMapDictionary() const override;
};
