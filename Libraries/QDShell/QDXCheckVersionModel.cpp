/*
 * Builds the check address, runs one uncached JSON fetch and copies the answer's version, notes
 * and update address into the model before the base class tells the delegates. needUpdate then
 * compares the stored version with the running one.
 */
#include "QDXCheckVersionModel.h"

#include "QDUncachedJSONLoad.h"
#include "SystemHelper.h"
#include "Libraries/QDUtility/QDVersion.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"

QD_IMPLEMENT_CLASS(QDXCheckVersionModel)

std::string QDXCheckVersionModel::checkVersionURLString() {
    std::string address = SystemHelper::appConfigForKey(SystemHelper::kCheckVersionURLKey).value_or("");
    if (address.empty()) return address;
    // An address that already holds "?" gets "&" before the identifier; any other address gets
    // "?".
    return address + (NSString::containsString(address, "?") ? "&" : "?") + SystemHelper::userIdentifierString();
}

void QDXCheckVersionModel::check() { QDUncachedJSONLoad::start(*this, checkVersionURLString()); }

void QDXCheckVersionModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    Value answer = QDUncachedJSONLoad::answerObject(*request);
    // Anything other than a JSON object is turned into a failure with code 0, and the stored
    // values are left untouched.
    if (!answer.isDictionary()) {
        requestDidFailLoadWithError(request, NSError::errorWithDomainCodeUserInfo(kErrorDomain, 0));
        return;
    }
    // Missing keys reset the stored values: a missing "update_url" clears any earlier URL, and a
    // missing "version" makes needUpdate answer false.
    newestVersion_ = answer["version"].asString();
    updateNotice_ = answer["notes"].asString();
    auto address = answer["update_url"].asString();
    updateURL_ = address ? NSURL::URLWithString(*address) : nullptr;
    QDURLRequestModel::requestDidFinishLoad(request);
}

bool QDXCheckVersionModel::needUpdate() const {
    if (!newestVersion_ || newestVersion_->empty()) return false;
    return QDVersion::isLater(*newestVersion_, SystemHelper::appVersion());
}
