/*
 * Registers the record's four fields as properties through QD_PROPERTIES.
 */
#include "XQMessengerKit/DataService/Messenger/DownFileInfoCache.h"

QD_PROPERTIES(DownFileInfoCache, strContent, strPreViewUrl, numFileSize, numDuation)
