// One row of an edit form: the label at its left, the key of its value in the
// form's values, its kind (text, secure text or switch) and the value it starts
// with when the form holds none for the key. A switch's value is "1" or "0".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

enum RLYFormFieldType : int { RLYFormFieldTypeText = 0, RLYFormFieldTypePassword = 1, RLYFormFieldTypeSwitch = 2 };

class RLYFormFieldSettings : public NSObject {
    QD_CLASS(RLYFormFieldSettings, NSObject)
public:
    RLYFormFieldSettings() = default;
    static std::shared_ptr<RLYFormFieldSettings> labelKeyTypeStart(std::string label, std::string key, int type,
                                                                   std::optional<std::string> start);

    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::optional<std::string>& start() const { return start_; }
    void setStart(std::optional<std::string> start) { start_ = std::move(start); }

private:
    std::string label_;
    std::string key_;
    int type_ = RLYFormFieldTypeText;
    std::optional<std::string> start_;
};
