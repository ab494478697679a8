// Values that the user defaults keep for one application version (the device id's
// copy and the push key): the value under its key and the version under another.
#pragma once

#include <string>

namespace QDVersionedDefaults {

// YES when the version stored under versionKey is the current application version.
bool isForCurrentVersion(const char* versionKey);
// Stores the value and the current application version, then synchronises.
void storeForCurrentVersion(const std::string& value, const char* key, const char* versionKey);

}  // namespace QDVersionedDefaults
