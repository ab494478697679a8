// The base of every answer model of the payment service: whether the action
// succeeded, the service's message and status code, and the payer's account.
// A model is read from the answer object with initWithData (see SPFieldTable.h):
// each class runs its base class's reading first, then reads its own keys.
#pragma once

#include <memory>
#include <string>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPBaseInfo : public NSObject {
    QD_CLASS(SPBaseInfo, NSObject)
    SP_PROPERTY(bool, status, setStatus);             // "success", not false
    SP_PROPERTY(std::string, message, setMessage);    // "msg"
    SP_PROPERTY(std::string, statusCode, setStatusCode);  // "status"
    SP_PROPERTY(std::string, logonId, setLogonId);    // "logon_id"

public:
    SPBaseInfo() = default;
    static std::shared_ptr<SPBaseInfo> initWithData(const Value& data) { return readAnswer<SPBaseInfo>(data); }

protected:
    template <class T>
    static std::shared_ptr<T> readAnswer(const Value& data) {
        auto model = std::make_shared<T>();
        static_cast<SPBaseInfo&>(*model).readData(data);
        return model;
    }
    // Reads this class's keys after its base's.
    virtual void readData(const Value& data);
};
