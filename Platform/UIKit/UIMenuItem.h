// An item of the edit menu: a title and the action sent to the first responder.
#pragma once

#include <string>

#include "Platform/Runtime/NSObject.h"

class UIMenuItem : public NSObject {
    QD_CLASS(UIMenuItem, NSObject)
public:
    UIMenuItem() = default;
    UIMenuItem(std::string title, std::string action) : title_(std::move(title)), action_(std::move(action)) {}

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t) { title_ = t; }
    const std::string& action() const { return action_; }
    void setAction(const std::string& a) { action_ = a; }

private:
    std::string title_, action_;
};
