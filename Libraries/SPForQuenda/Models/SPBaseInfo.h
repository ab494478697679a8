// The base of every answer model of the payment service: whether the action
// succeeded, the service's message and status code, and the payer's account.
//
// A model is read from the answer object with initWithData: each class runs its
// base class's reading first, then reads its own keys as its table says (see
// SPFieldTable.h). A subclass derives SPAnswerModel<Self, Base> and lists its
// readings in a static fields().
#pragma once

#include <concepts>
#include <memory>
#include <string>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPBaseInfo : public NSObject {
    QD_CLASS(SPBaseInfo, NSObject)
    SP_PROPERTY(bool, status, setStatus);                 // "success", not false
    SP_PROPERTY(std::string, message, setMessage);        // "msg"
    SP_PROPERTY(std::string, statusCode, setStatusCode);  // "status"
    SP_PROPERTY(std::string, logonId, setLogonId);        // "logon_id"

public:
    static std::shared_ptr<SPBaseInfo> initWithData(const Value& data);
    static const SPFieldTable<SPBaseInfo>& fields();

protected:
    // Reads the keys of this class and of its bases.
    virtual void readData(const Value& data);
};

template <class Self, class Base>
class SPAnswerModel : public Base {
public:
    static std::shared_ptr<Self> initWithData(const Value& data) {
        auto model = std::make_shared<Self>();
        static_cast<SPAnswerModel&>(*model).readData(data);
        return model;
    }

protected:
    void readData(const Value& data) override {
        Base::readData(data);
        // A class without keys of its own (no fields() of its own type) reads nothing more.
        if constexpr (requires { { Self::fields() } -> std::same_as<const SPFieldTable<Self>&>; })
            Self::fields().read(static_cast<Self&>(*this), data);
    }
};
