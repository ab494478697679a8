// An attributed text that can change. Inserted characters take the attributes of
// the character before them (of the first character when inserted at the start);
// ranges beyond the end are cut to the text.
#pragma once

#include "Platform/UIKit/NSAttributedString.h"

class NSMutableAttributedString : public NSAttributedString {
    QD_CLASS(NSMutableAttributedString, NSAttributedString)
public:
    using NSAttributedString::NSAttributedString;

    void replaceCharactersInRangeWithString(NSRange range, const std::string& text);
    void replaceCharactersInRangeWithAttributedString(NSRange range, const NSAttributedString& text);
    void insertAttributedStringAtIndex(const NSAttributedString& text, size_t index);
    void appendAttributedString(const NSAttributedString& text);
    void deleteCharactersInRange(NSRange range);
    void setAttributedString(const NSAttributedString& text);

    void setAttributesRange(const Dictionary& attributes, NSRange range);
    void addAttributeValueRange(const std::string& name, const Value& value, NSRange range);
    void addAttributesRange(const Dictionary& attributes, NSRange range);
    void removeAttributeRange(const std::string& name, NSRange range);

    void beginEditing() {}
    void endEditing() {}

private:
    template <class F>
    void forPieces(NSRange range, F&& f);
};
