// A messaging contact (friend) of the app user, as the gateway's messaging methods send
// it; holloxId is the contact's messaging id.
#pragma once

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiQVContact : public QDModel {
    QD_CLASS(QDKapiQVContact, QDModel)
public:
    QDText contactId;  // "id"
    QDText nickName, groupId, status, headImageURL, personalSign, pinyin, holloxId;

    const KeyMap* keyMapDictionary() const override;
};
