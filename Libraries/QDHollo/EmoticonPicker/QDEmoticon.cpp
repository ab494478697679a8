/*
 * Registers the emoticon's type, title and code as runtime properties and builds a filled-in
 * emoticon in one call. The picture is not registered, so it is reached only through image() and
 * setImage().
 */
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticon.h"

#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(QDEmoticon, b) {
    b.property("type", &QDEmoticon::type, &QDEmoticon::setType);
    b.property("title", &QDEmoticon::title, &QDEmoticon::setTitle);
    b.property("code", &QDEmoticon::code, &QDEmoticon::setCode);
}

std::shared_ptr<QDEmoticon> QDEmoticon::emoticonWithTypeTitleCodeImage(int type, std::string title, std::string code,
                                                                       std::shared_ptr<UIImage> image) {
    auto emoticon = std::make_shared<QDEmoticon>();
    emoticon->type_ = type;
    emoticon->title_ = std::move(title);
    emoticon->code_ = std::move(code);
    emoticon->image_ = std::move(image);
    return emoticon;
}
