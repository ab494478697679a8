// The base of the flight API slots. Each slot stands for one call: an action id, a
// path under the API's base address, GET or POST, and whether the POST carries the
// form content type. The common flow:
//
//   push:  parameters = the flight action's metaTable (without the origin thread)
//          → prepareParameters → signed → one HTTP sub-action (module 10000, 10001)
//   reply: "status" "ok"  → "results" = resultsOfReply(reply["results"]), finish
//          other status   → "errorInfo" from ErrorHelper, fail
//          not a JSON object with a "status", or "results" the slot cannot read
//          → fail with neither "errorInfo" nor "error"
//   HTTP failure → the sub-action's "error" (transport errors only), fail
//
// Subclasses set their call in their constructor and override the hooks. URLs are
// never logged: they carry the user's token.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDTrip/EasyCore/EasyActionSlot.h"

class QDFlightActionSlot : public EasyActionSlot {
    QD_CLASS(QDFlightActionSlot, EasyActionSlot)
public:
    enum class Method { GET, POST };
    static constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

    const std::string& path() const { return path_; }
    Method method() const { return method_; }
    bool sendsFormContentType() const { return formContentType_; }

    void pushEasyAction(const std::shared_ptr<EasyAction>& action) override;
    void processSubActionFinishParent(const std::shared_ptr<EasyAction>& subAction,
                                      const std::shared_ptr<EasyAction>& parent) override;
    // Copies the sub-action's "error" to the flight action, then the base failure step.
    void processSubActionFailedParent(const std::shared_ptr<EasyAction>& subAction,
                                      const std::shared_ptr<EasyAction>& parent) override;
    // Stores the message for the reply as the flight action's "errorInfo" and fails it.
    void processErrorResponseInfoSubActionParentAction(const Value& response,
                                                       const std::shared_ptr<EasyAction>& subAction,
                                                       const std::shared_ptr<EasyAction>& parent);

    // The HTTP sub-action for a parameter map, which is signed on the way.
    std::shared_ptr<EasyAction> makeHTTPSubAction(Value parameters) const;

protected:
    QDFlightActionSlot(uint32_t actionID, std::string path, Method method, bool formContentType = false)
        : EasyActionSlot(actionID), path_(std::move(path)), method_(method), formContentType_(formContentType) {}

    // Changes the parameter map before it is signed.
    virtual void prepareParameters(Value& parameters) const;
    // The flight action's "results" for an "ok" reply, from the reply's "results";
    // nullopt leaves "results" unset. The base hands the reply's "results" on whole.
    virtual std::optional<Value> resultsOfReply(const Value& results) const;
    // NO when an "ok" reply's "results" cannot be what the slot answers (a list that is no
    // list): the action then fails as a reply that could not be read.
    virtual bool resultsAreReadable(const Value& results) const { return true; }
    // NO: the reply is not read; any HTTP success finishes the action.
    virtual bool readsReply() const { return true; }

    // results[key] when it is a list, else an empty list.
    static Value listUnder(const Value& results, const char* key);

private:
    std::string path_;
    Method method_;
    bool formContentType_;
};
