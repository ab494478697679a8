// Keys and names the web-service requests share with their callers.
#pragma once

// resultDic of a profile request: the row the answer was written to.
inline constexpr const char* kQueryKeyPersonInfo = "kQueryKeyPersonInfo";
// resultDic of the address-list request: the rows that were no friends before.
inline constexpr const char* kQueryKeyNewMembers = "newMembers";
// resultDic of the plugin list: the ids whose details changed.
inline constexpr const char* kQueryKeyPluginUpdateList = "updateList";
// Posted (no object) once the own profile has been stored.
inline constexpr const char* kNotificationUserInfoDidUpdate = "kNotificationUserInfoDidUpdate";
// User default of the own identity flag: this prefix followed by the user id.
inline constexpr const char* kUserDefaultKeyUserIdentityFlagPrefix = "UserIdentityflag_";
// User defaults of the marketplace's extra menus (stored by requests nothing sends today).
inline constexpr const char* kUserDefaultKeyUseableItemInQenZone = "kUserDefaultKeyUseableItemInQenZone";
inline constexpr const char* kUDKQenZoneItemUseableStatuUpdateTime = "kUDKQenZoneItemUseableStatuUpdateTime";
inline constexpr const char* kUDKDuvoreRovaRewardTypeList = "kUDKDuvoreRovaRewardTypeList";
inline constexpr const char* kUDKDuvoreRovaRewardTypeListUpdateTime = "kUDKDuvoreRovaRewardTypeListUpdateTime";
