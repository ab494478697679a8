// One name and value of a request's query or form body.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class OARequestParameter : public NSObject {
    QD_CLASS(OARequestParameter, NSObject)
public:
    OARequestParameter() = default;
    OARequestParameter(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    static std::shared_ptr<OARequestParameter> requestParameterWithNameValue(std::string name, std::string value) {
        return std::make_shared<OARequestParameter>(std::move(name), std::move(value));
    }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& value() const { return value_; }
    void setValue(std::string value) { value_ = std::move(value); }

    // Percent-encoded as OAuth signs them.
    std::string URLEncodedName() const;
    std::string URLEncodedValue() const;
    // "name=value" of the two encoded parts.
    std::string URLEncodedNameValuePair() const;
    // "name=value" of the raw parts.
    std::string description() const override;

private:
    std::string name_;
    std::string value_;
};
