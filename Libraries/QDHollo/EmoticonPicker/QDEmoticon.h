// One emoticon of the picker: its kind (the picker's are 0), the title shown under
// its picture, the code inserted into the message text, and the picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class UIImage;

class QDEmoticon : public NSObject {
    QD_CLASS(QDEmoticon, NSObject)
public:
    QDEmoticon() = default;
    static std::shared_ptr<QDEmoticon> emoticonWithTypeTitleCodeImage(int type, std::string title, std::string code,
                                                                      std::shared_ptr<UIImage> image);

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    const std::string& code() const { return code_; }
    void setCode(const std::string& code) { code_ = code; }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }

private:
    int type_ = 0;
    std::string title_, code_;
    std::shared_ptr<UIImage> image_;
};

using QDEmoticonArray = std::vector<std::shared_ptr<QDEmoticon>>;
