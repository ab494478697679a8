// Errors are values: NSError carries a domain, a code and user info; Result<T>
// holds either a value or an error and never throws.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "NSObject.h"

class NSError : public NSObject {
    QD_CLASS(NSError, NSObject)
public:
    NSError() = default;
    NSError(std::string domain, int64_t code, Value userInfo = {})
        : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}
    static std::shared_ptr<NSError> errorWithDomainCodeUserInfo(std::string domain, int64_t code, Value userInfo = {}) {
        return std::make_shared<NSError>(std::move(domain), code, std::move(userInfo));
    }
    // An error whose user info holds only a description.
    static std::shared_ptr<NSError> make(std::string domain, int64_t code, std::string message);

    const std::string& domain() const { return domain_; }
    int64_t code() const { return code_; }
    const Value& userInfo() const { return userInfo_; }
    // userInfo["NSLocalizedDescription"], else a text naming domain and code.
    std::string localizedDescription() const;
    std::string description() const override;

private:
    std::string domain_;
    int64_t code_ = 0;
    Value userInfo_;
};

inline constexpr const char* NSLocalizedDescriptionKey = "NSLocalizedDescription";

template <class T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(std::shared_ptr<NSError> error) : v_(std::move(error)) { assert(std::get<1>(v_)); }

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }
    const std::shared_ptr<NSError>& error() const {
        static const std::shared_ptr<NSError> none;
        return ok() ? none : std::get<1>(v_);
    }

private:
    std::variant<T, std::shared_ptr<NSError>> v_;
};

// A Result with no value.
struct Ok {};
using Status = Result<Ok>;
