/*
 * Turns a flight action into one signed HTTP sub-action and reads the JSON reply back onto the
 * flight action. pushEasyAction builds the request through makeHTTPSubAction, which runs the
 * subclass hook prepareParameters before signing. When the sub-action finishes,
 * processSubActionFinishParent parses the reply and either stores "results" and finishes, or hands
 * off to the error path, which stores an "errorInfo" message and fails. Subclasses shape the call
 * through the constructor and through the hooks resultsOfReply, resultsAreReadable and readsReply.
 */
#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Libraries/QDTrip/Common/API/ErrorHelper.h"
#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetCommandSlot.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetModule.h"
#include "Platform/Runtime/JSON.h"

QD_IMPLEMENT_CLASS(QDFlightActionSlot)

void QDFlightActionSlot::pushEasyAction(const std::shared_ptr<EasyAction>& action) {
    // A filtered action fails at once, and no request is made.
    if (filterEasyAction(action)) {
        action->failedCallback();
        return;
    }
    pushSubAction(action, makeHTTPSubAction(action->getMetaTableData()));
}

std::shared_ptr<EasyAction> QDFlightActionSlot::makeHTTPSubAction(Value parameters) const {
    // The hook runs before signing, so whatever it adds is covered by the digest.
    prepareParameters(parameters);
    CommonUtility::signatureParams(parameters);
    auto sub = std::make_shared<EasyAction>(NetModule::kModuleID, NetCommandSlot::kActionID);
    Value table = sub->metaTable();
    const std::string base = CommonUtility::apiBaseURL();
    // With GET the signed parameters travel in the URL. Otherwise they become the POST body sent
    // to base/path, with the form content-type header only when the slot was built with it.
    if (method_ == Method::GET) {
        table.setObjectForKey(CommonUtility::generateHostRelativePathQueryText(base, path_, parameters), "url");
    } else {
        table.setObjectForKey("POST", "method");
        table.setObjectForKey(base + "/" + path_, "url");
        table.setObjectForKey(CommonUtility::generatePostBody(parameters), "body");
        if (formContentType_) table.setObjectForKey(Value::dictionary({{"Content-Type", kFormContentType}}), "head");
    }
    return sub;
}

void QDFlightActionSlot::prepareParameters(Value&) const {}

std::optional<Value> QDFlightActionSlot::resultsOfReply(const Value& results) const {
    // A missing "results" gives nullopt, so the flight action's "results" stays unset.
    if (results.isNil()) return std::nullopt;
    return results;
}

Value QDFlightActionSlot::listUnder(const Value& results, const char* key) {
    Value list = results[key];
    return list.isArray() ? list : Value::array();
}

void QDFlightActionSlot::processSubActionFinishParent(const std::shared_ptr<EasyAction>& subAction,
                                                      const std::shared_ptr<EasyAction>& parent) {
    if (!readsReply()) {
        EasyActionSlot::processSubActionFinishParent(subAction, parent);
        return;
    }
    // The reply must be UTF-8 JSON (the reader refuses anything else) and an object
    // with a status; otherwise the action fails with nothing to show.
    Value reply;
    if (const Value data = subAction->metaTable()["responsedata"]; data.isData()) {
        if (auto parsed = JSON::parse(*data.dataPtr())) reply = *parsed;
    }
    const Value status = reply["status"];
    // A reply that did not parse, is not an object, or has a status that is not a text fails with
    // no "errorInfo".
    if (!reply.isDictionary() || !status.asString()) {
        processSubActionFailedParent(subAction, parent);
        return;
    }
    if (status == Value("ok") && !resultsAreReadable(reply["results"])) {
        processSubActionFailedParent(subAction, parent);
    } else if (status == Value("ok")) {
        // The results are stored before the base finish step runs, so they are already in place
        // when it does.
        if (auto results = resultsOfReply(reply["results"])) parent->metaTable().setObjectForKey(*results, "results");
        EasyActionSlot::processSubActionFinishParent(subAction, parent);
    } else {
        processErrorResponseInfoSubActionParentAction(reply, subAction, parent);
    }
}

void QDFlightActionSlot::processErrorResponseInfoSubActionParentAction(const Value& response,
                                                                       const std::shared_ptr<EasyAction>& subAction,
                                                                       const std::shared_ptr<EasyAction>& parent) {
    Value info = ErrorHelper::errorMsgFromResponseActionID(response, parent->actionID());
    if (info.isDictionary()) parent->metaTable().setObjectForKey(info, "errorInfo");
    processSubActionFailedParent(subAction, parent);
}

void QDFlightActionSlot::processSubActionFailedParent(const std::shared_ptr<EasyAction>& subAction,
                                                      const std::shared_ptr<EasyAction>& parent) {
    if (Value error = subAction->metaTable()["error"]; !error.isNil()) parent->metaTable().setObjectForKey(error, "error");
    EasyActionSlot::processSubActionFailedParent(subAction, parent);
}
