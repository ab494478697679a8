// A property list the application keeps as one private file (the user defaults,
// the keychain). Loading never loses the file: one that cannot be read, is larger
// than the limit or is not the expected property list is set aside under a name of
// its own (AtomicFile::setAside) and reported; when it cannot even be moved, the
// owner must not write over it. Saving refuses what loading would refuse.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

namespace StoredPropertyList {

struct Loaded {
    // The file's root; none when there was no usable file.
    std::optional<Value> root;
    // False when a file that could not be used is still in place: writing would lose it.
    bool mayWrite = true;
};

// Reads the file at path (owner names the reader in reports on stderr). Stale
// temporary copies beside it are removed first.
Loaded load(const std::string& path, size_t maxSize, const char* owner,
            const std::function<bool(const Value&)>& acceptRoot);
// Writes the root atomically, 0600, in a folder created 0700 when missing; refuses a
// file larger than maxSize.
Status save(const Value& root, const std::string& path, size_t maxSize);

}  // namespace StoredPropertyList
