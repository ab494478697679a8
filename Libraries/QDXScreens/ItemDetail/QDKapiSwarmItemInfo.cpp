/*
 * Lists the eight group-buying fields as the model's properties.
 */
#include "QDKapiSwarmItemInfo.h"

// Each name here must match a QDText member declared in the header.
QD_PROPERTIES(QDKapiSwarmItemInfo, activityPrice, discount, groupId, soldCount, limitNum, onlineStartTime,
              onlineEndTime, swarmItemStatus)
