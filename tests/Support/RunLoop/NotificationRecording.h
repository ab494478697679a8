// A test fixture's record of notifications, in the order they were seen, with the
// usual questions about it. Header only (include "Support/RunLoop/NotificationRecording.h");
// the fixture fills `notes` from its own observers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Platform/Runtime/Value.h"

class NotificationRecording {
protected:
    // (name, object) of every recorded notification.
    std::vector<std::pair<std::string, Value>> notes;

    size_t noteCount(const std::string& name) const {
        size_t n = 0;
        for (const auto& [noteName, object] : notes) n += noteName == name;
        return n;
    }
    // The object of the newest notification of that name, or nullptr.
    const Value* lastNote(const std::string& name) const {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
    std::vector<std::string> noteNames() const {
        std::vector<std::string> names;
        for (const auto& [name, object] : notes) names.push_back(name);
        return names;
    }
};
