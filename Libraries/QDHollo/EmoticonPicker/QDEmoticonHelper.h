// The emoticons the picker offers.
#pragma once

#include "Libraries/QDHollo/EmoticonPicker/QDEmoticon.h"

class QDEmoticonHelper {
public:
    // The static emoticon table ("Hollo.bundle/EmoticonInfo.plist") in ascending order
    // of its keys: one emoticon of type 0 per entry of at least two texts, titled with
    // the first, coded with the second, with the picture "<key>@2x.png" of the bundle
    // (none when the bundle has no such picture). Entries that are not texts are left
    // out, as the emoticon tables leave them out.
    static QDEmoticonArray defaultEmoticons();
};
