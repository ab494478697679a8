/*
 * Turns the factory's static emoticon table into picker emoticons, one of type 0 per entry in the
 * table's order: title from the entry's comments, code from its emoticon text, picture looked up
 * by its file name.
 */
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonHelper.h"

#include "Libraries/QDHollo/Emoticon/EmoticonFactory.h"
#include "Platform/UIKit/UIImage.h"

QDEmoticonArray QDEmoticonHelper::defaultEmoticons() {
    QDEmoticonArray emoticons;
    auto table = EmoticonFactory::shareEmoticonsInfoWithType(EmoticonFactory::kStaticEmoticonType);
    // No table gives an empty list.
    if (!table) return emoticons;
    for (const auto& entry : *table)
        emoticons.push_back(QDEmoticon::emoticonWithTypeTitleCodeImage(
            0, entry->comments(), entry->emoticon(),
            EmoticonFactory::getEmoticonImageWithType(entry->fileName(), EmoticonFactory::kStaticEmoticonType)));
    return emoticons;
}
