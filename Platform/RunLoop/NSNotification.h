// A posted notification: a name, the sender (any value: an object, a text, a
// dictionary...) and the user info.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class NSNotification final : public NSObject {
    QD_CLASS(NSNotification, NSObject)
public:
    NSNotification() = default;
    NSNotification(std::string name, Value object, Value userInfo)
        : name_(std::move(name)), object_(std::move(object)), userInfo_(std::move(userInfo)) {}
    static std::shared_ptr<NSNotification> notificationWithNameObjectUserInfo(std::string name, Value object = {},
                                                                             Value userInfo = {}) {
        return std::make_shared<NSNotification>(std::move(name), std::move(object), std::move(userInfo));
    }

    const std::string& name() const { return name_; }
    const Value& object() const { return object_; }
    const Value& userInfo() const { return userInfo_; }

private:
    std::string name_;
    Value object_;
    Value userInfo_;
};
