// One entry of an emoticon table: the symbol that stands for it in message text,
// the key of its entry (the base name of its picture) and its description.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class Emoticon : public NSObject {
    QD_CLASS(Emoticon, NSObject)
public:
    Emoticon() = default;
    Emoticon(std::string emoticon, std::string fileName, std::string comments);

    // As it stands in message text (static emoticons begin with "/:").
    const std::string& emoticon() const { return emoticon_; }
    void setEmoticon(const std::string& s) { emoticon_ = s; }
    const std::string& fileName() const { return fileName_; }
    void setFileName(const std::string& s) { fileName_ = s; }
    // The picker shows it as the title.
    const std::string& comments() const { return comments_; }
    void setComments(const std::string& s) { comments_ = s; }

private:
    std::string emoticon_, fileName_, comments_;
};
