/*
 * Registers the group's text properties, reading the answer's "id" into groupId.
 */
#include "QDKapiQVGroup.h"

QD_PROPERTIES(QDKapiQVGroup, groupId, parentId, name, onlineUserCount, allUserCount)

const QDModel::KeyMap* QDKapiQVGroup::keyMapDictionary() const {
    static const KeyMap map{{"id", "groupId"}};
    return &map;
}
