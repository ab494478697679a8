/*
 * Loads and saves one property-list file through AtomicFile. load returns an empty result for a
 * missing file and the root for a readable, accepted one. Any other outcome moves the file aside.
 * When the move fails, load clears mayWrite so the owner keeps the bad file. save refuses what
 * load could not read back: non-property-lists and files above maxSize.
 */
#include "StoredPropertyList.h"

#include <cstdio>

#include "AtomicFile.h"
#include "NSPropertyListSerialization.h"

namespace {

// "/a/b.plist" gives "/a". A bare name or a file at the root gives "", and then no folder is
// created.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

StoredPropertyList::Loaded StoredPropertyList::load(const std::string& path, size_t maxSize, const char* owner,
                                                    const std::function<bool(const Value&)>& acceptRoot) {
    Loaded loaded;
    // Temporary copies are cleared before reading, so leftovers from an interrupted write do not
    // accumulate.
    AtomicFile::removeStaleCopies(path);
    auto data = AtomicFile::read(path, maxSize);
    std::string problem;
    if (!data) {
        // A missing file is normal (first launch): empty root, mayWrite still true.
        if (data.error()->code() == AtomicFile::kReadNoSuchFileError) return loaded;
        problem = data.error()->localizedDescription();
    } else {
        auto plist = NSPropertyListSerialization::propertyListWithData(*data);
        if (plist && acceptRoot(*plist)) {
            loaded.root = std::move(*plist);
            return loaded;
        }
        // A parse failure and a root that acceptRoot rejects are reported the same way.
        problem = path + " is not a readable property list of the expected kind";
    }
    auto aside = AtomicFile::setAside(path);
    if (aside) {
        std::fprintf(stderr, "%s: %s; the file was moved to %s and is left as it is\n", owner, problem.c_str(),
                     aside->c_str());
    } else {
        loaded.mayWrite = false;
        std::fprintf(stderr, "%s: %s; it cannot be set aside (%s), so changes are not saved over it\n", owner,
                     problem.c_str(), aside.error()->localizedDescription().c_str());
    }
    return loaded;
}

Status StoredPropertyList::save(const Value& root, const std::string& path, size_t maxSize) {
    auto data = NSPropertyListSerialization::dataWithPropertyList(root);
    if (!data) return data.error();
    // The limit is checked on the serialized bytes, the same measure AtomicFile::read applies when
    // loading.
    if (data->size() > maxSize)
        return NSError::make(AtomicFile::kErrorDomain, AtomicFile::kWriteError,
                             "Cannot write " + path + ": " + std::to_string(data->size()) +
                                 " bytes are more than the " + std::to_string(maxSize) + " it may hold");
    std::string folder = folderOf(path);
    if (!folder.empty()) {
        if (Status st = AtomicFile::createPrivateDirectories(folder); !st) return st;
    }
    return AtomicFile::write(path, *data, AtomicFile::kPrivateFileMode);
}
