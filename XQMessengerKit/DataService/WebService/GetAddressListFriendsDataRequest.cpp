/*
 * Turns a successful answer into Person rows. Each list under "data" is walked; each person with a
 * non-empty text user_id is looked up, or added when missing, then updated from its JSON fields
 * with qv_friend 1, and its search fields are refreshed. Rows that were not friends before are
 * gathered and, after the store is saved, placed under the new-members key. A failed kind check
 * stops the whole pass and is logged, so rows changed before it are not saved here.
 */
#include "XQMessengerKit/DataService/WebService/GetAddressListFriendsDataRequest.h"

#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/WebService/AnswerFormatError.h"
#include "XQMessengerKit/DataService/WebService/NSManagedObject+JSONValues.h"
#include "XQMessengerKit/DataService/WebService/ProfileRows.h"
#include "XQMessengerKit/DataService/WebService/WebServiceCollaborators.h"
#include "XQMessengerKit/DataService/WebService/WebServiceKeys.h"

QD_IMPLEMENT_CLASS(GetAddressListFriendsDataRequest)

void GetAddressListFriendsDataRequest::processResult() {
    // The base handling runs first; it parses the answer and decides isSuccess.
    ASIBaseDataRequest::processResult();
    if (!isSuccess()) return;
    try {
        Value data = AnswerFormatError::dictionaryOrNil(resultDic()["data"], "data");
        Array newMembers;
        if (auto groups = data.dictionaryPtr()) {
            for (const auto& [group, members] : *groups) {
                // The group's key serves as the name in any kind-error message.
                Value people = AnswerFormatError::arrayOrNil(members, group);
                for (size_t i = 0; i < people.count(); ++i) {
                    Value person = AnswerFormatError::dictionaryOrNil(people[i], "person");
                    auto userId = AnswerFormatError::textOrNil(person["user_id"], "user_id");
                    // People without a user id, or with an empty one, are skipped.
                    if (!userId || userId->empty()) continue;
                    Value profile = person.copy();
                    profile.setObjectForKey(Value(*userId), "user_id");
                    profile.setObjectForKey(Value(1), "qv_friend");
                    auto row = ContactDisplayNames::getPersonById(*userId);
                    if (!row) row = WebServiceCollaborators::addPerson(*userId, false, "", false);
                    // When the row can be neither found nor added, the person is skipped.
                    if (!row) continue;
                    // Read before the JSON values are applied, since they set qv_friend to 1 and a
                    // later read would always be true.
                    bool wasFriend = row->valueForKey("qv_friend").boolValue();
                    NSManagedObjectJSONValues::setValuesForKeysWithJSONDictionary(row, profile);
                    if (!wasFriend) newMembers.push_back(Value(row));
                    ProfileRows::updatePersonSearchFields(row, *userId);
                }
            }
        }
        DataEnvironment::sharedDataEnvironment()->saveCoreData();
        // Set even when "data" is absent, in which case the list is empty.
        setResultDicValue(kQueryKeyNewMembers, Value(std::move(newMembers)));
    } catch (const std::exception& e) {
        MessengerLog::logFormat("GetAddressListFriendsDataRequest processed exception:%@", e.what());
    }
}
