/*
 * Registers the contact's text properties and maps the answer's "id" key onto contactId.
 */
#include "QDKapiQVContact.h"

QD_PROPERTIES(QDKapiQVContact, contactId, nickName, groupId, status, headImageURL, personalSign, pinyin, holloxId)

const QDModel::KeyMap* QDKapiQVContact::keyMapDictionary() const {
    static const KeyMap map{{"id", "contactId"}};
    return &map;
}
