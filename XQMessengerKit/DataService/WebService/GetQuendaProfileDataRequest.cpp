/*
 * Stores one marketplace profile. After the base accepts the answer, the profile's "qd_id" decides
 * the target. The own account updates only the UserInfo avatar. Any other account fills a QVPerson
 * row through ProfileRows and exposes it in resultDic. Both paths end in one save. Format errors
 * are caught and logged, and no save happens on that path.
 */
#include "XQMessengerKit/DataService/WebService/GetQuendaProfileDataRequest.h"

#include "Platform/Foundation/NSString.h"
#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/NSEntityDescriptionException.h"
#include "XQMessengerKit/DataService/WebService/AnswerFormatError.h"
#include "XQMessengerKit/DataService/WebService/ProfileRows.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"
#include "XQMessengerKit/DataService/WebService/WebServiceKeys.h"

QD_IMPLEMENT_CLASS(GetQuendaProfileDataRequest)

void GetQuendaProfileDataRequest::processResult() {
    ASIBaseDataRequest::processResult();
    if (!isSuccess()) return;
    try {
        Value profile = AnswerFormatError::dictionaryOrNil(resultDic()["data"], "data").copy();
        auto qdId = AnswerFormatError::textOrNil(profile["qd_id"], "qd_id");
        // A missing "qd_id", or one without the marketplace prefix, returns before anything is
        // saved.
        if (!qdId || !NSString::containsString(*qdId, kProductSitePrefix)) return;
        auto env = DataEnvironment::sharedDataEnvironment();
        std::string shortId = ContactDisplayNames::userIdWithoutSite(*qdId);
        auto ownShortId = env->getUserIdWithoutSite();
        // Both ids are compared with their site part removed. When no own id is known, every
        // profile takes the other-user path.
        if (ownShortId && shortId == *ownShortId) {
            if (auto row = env->getUserInfo()) {
                Value avatar = profile["avatar"];
                // Only a non-empty string counts as an avatar. For example, "" or a number falls
                // back to the default marketplace avatar URL.
                bool given = avatar.isString() && !avatar.stringValue().empty();
                row->setValueForKey(given ? avatar : Value(WebServiceAddresses::defaultProductSiteAvatarURL()),
                                    "avatarQV");
            }
        } else {
            auto row = ContactDisplayNames::getHolloPersonById(*qdId);
            if (!row) {
                row = NSEntityDescriptionException::insertNewObjectForEntityForNameExInManagedObjectContext(
                    "QVPerson", env->managedObjectContext());
                // "qd_id" is set only on a row made here; a found row already carries it.
                if (row) row->setValueForKey(Value(*qdId), "qd_id");
            }
            // If the insert fails, nothing is put into resultDic, but the save below still runs.
            if (row) {
                ProfileRows::fillQVPersonRow(row, profile, *qdId);
                setResultDicValue(kQueryKeyPersonInfo, Value(row));
            }
        }
        env->saveCoreData();
    } catch (const std::exception& e) {
        MessengerLog::logFormat("GetQuendaProfileDataRequest processed exception:%@", e.what());
    }
}
