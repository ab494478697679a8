/*
 * Loads the static and gif emoticon tables from plist files. For each table it derives an entry
 * list sorted by file name, a symbol list ordered longest first, and a picture map. It also finds
 * static symbols in text with a trie built from the part of each symbol after "/:". Everything is
 * built lazily and cached in one function-static struct stamped with the environment generation;
 * when the generation changes, the whole cache is dropped and rebuilt on the next request. The
 * symbol and picture builders go through the cached info list, so the share calls read each file
 * once per generation.
 */
#include "Libraries/QDHollo/Emoticon/EmoticonFactory.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "Libraries/QDHollo/Emoticon/GifImage.h"
#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/UIKit/UIImage.h"

namespace {

constexpr std::u16string_view kEmoticonSymbolPrefix = u"/:";

// One node of the symbol trie: children in ascending order of their character.
struct EmoticonTrieNode {
    // Stays zero on the root, whose character no lookup compares.
    char16_t character = 0;
    // Set only on the node where a symbol's remainder ends, and holds the whole symbol, "/:"
    // included.
    std::optional<std::string> symbol;
    std::vector<std::unique_ptr<EmoticonTrieNode>> children;

    // Binary search over the sorted children; returns nullptr when no child carries c.
    EmoticonTrieNode* child(char16_t c) const {
        auto it = std::lower_bound(children.begin(), children.end(), c,
                                   [](const std::unique_ptr<EmoticonTrieNode>& n, char16_t k) { return n->character < k; });
        return it != children.end() && (*it)->character == c ? it->get() : nullptr;
    }
    // Returns the existing child for c, or inserts a new one at the lower_bound position, which
    // keeps children sorted for child's binary search.
    EmoticonTrieNode* insert(char16_t c) {
        auto it = std::lower_bound(children.begin(), children.end(), c,
                                   [](const std::unique_ptr<EmoticonTrieNode>& n, char16_t k) { return n->character < k; });
        if (it != children.end() && (*it)->character == c) return it->get();
        auto node = std::make_unique<EmoticonTrieNode>();
        node->character = c;
        return children.insert(it, std::move(node))->get();
    }
};

// The shared objects of one launch. The lazy creation takes no lock: only screen
// code on the main thread uses the tables.
struct EmoticonTables {
    uint64_t generation = 0;
    // Each array is indexed by table slot: 0 static, 1 gif.
    std::shared_ptr<const EmoticonArray> info[2];
    std::shared_ptr<const std::vector<std::string>> symbols[2];
    std::shared_ptr<const EmoticonImages> images[2];
    std::unique_ptr<EmoticonTrieNode> trie;
};

// Every call compares the stored generation with the current one and replaces the whole struct
// when they differ; pointers handed out earlier keep their objects alive, but the cache no longer
// holds them.
EmoticonTables& emoticonTables() {
    static EmoticonTables tables;
    uint64_t now = ApplicationEnvironment::generation();
    if (tables.generation != now) {
        tables = EmoticonTables();
        tables.generation = now;
    }
    return tables;
}

// The table slot of a type: 0 static, 1 gif, none for 2 and 3.
std::optional<int> emoticonTableSlot(int type) {
    // Any type other than 1, 2 and 3, negatives included, falls to slot 0: 7 gives 0, 1 gives 1, 3
    // gives none.
    if (type == 2 || type == 3) return std::nullopt;
    return type == EmoticonFactory::kGifEmoticonType ? 1 : 0;
}

const char* emoticonTableFile(int slot) { return slot == 1 ? "GifEmoticonInfo" : "EmoticonInfo"; }

// Returns an empty dictionary silently when there is no main bundle or no such resource, and after
// a stderr message when the file isn't a dictionary.
Dictionary readEmoticonTableFile(int slot) {
    auto bundle = NSBundle::mainBundle();
    auto path = bundle ? bundle->pathForResourceOfType(std::string("Hollo.bundle/") + emoticonTableFile(slot), "plist")
                       : std::nullopt;
    if (!path) return {};
    auto plist = NSPropertyListSerialization::propertyListWithContentsOfFile(*path);
    if (!plist.ok() || !plist.value().isDictionary()) {
        std::fprintf(stderr, "EmoticonFactory: %s is not a dictionary; the table stays empty\n", path->c_str());
        return {};
    }
    return *plist.value().dictionaryPtr();
}

// The launch's object of a table kind, built on first request (slotsOf names the
// objects of that sort; building may ask for other shared objects).
template <class T, class SlotsOf>
std::shared_ptr<const T> sharedEmoticonObject(int type, SlotsOf slotsOf, std::shared_ptr<const T> (*build)(int)) {
    auto slot = emoticonTableSlot(type);
    if (!slot) return nullptr;
    // build runs between this check and the store; the symbol and image builders fill the info
    // slot first through shareEmoticonsInfoWithType, so one request can build two objects.
    if (!slotsOf(emoticonTables())[*slot]) {
        auto built = build(type);
        slotsOf(emoticonTables())[*slot] = std::move(built);
    }
    return slotsOf(emoticonTables())[*slot];
}

}  // namespace

// Reads the file anew on every call and never touches the cache. Keys are sorted with
// NSString::compare, so the list order doesn't depend on the order in which the dictionary yields
// them.
std::shared_ptr<const EmoticonArray> EmoticonFactory::initEmoticonsInfoWithType(int type) {
    auto slot = emoticonTableSlot(type);
    if (!slot) return nullptr;
    Dictionary table = readEmoticonTableFile(*slot);
    std::vector<std::string> keys = table.allKeys();
    std::sort(keys.begin(), keys.end(),
              [](const std::string& a, const std::string& b) { return NSString::compare(a, b) == NSOrderedAscending; });
    auto list = std::make_shared<EmoticonArray>();
    for (const std::string& key : keys) {
        Value entry = table.get(key);
        // An entry must be an array whose first two elements are strings; further elements are
        // ignored. For example, ["smile", "/:)"] under key "e100" becomes Emoticon("/:)", "e100",
        // "smile").
        if (!entry.isArray() || entry.count() < 2 || !entry[0].isString() || !entry[1].isString()) {
            std::fprintf(stderr, "EmoticonFactory: entry %s of %s is not [description, symbol]; skipped\n", key.c_str(),
                         emoticonTableFile(*slot));
            continue;
        }
        std::string symbol = entry[1].stringValue();
        // In the gif table, "+" stands for "&": "a+b" becomes "a&b".
        if (*slot == 1) symbol = NSString::stringByReplacingOccurrencesOfString(symbol, "+", "&");
        list->push_back(std::make_shared<Emoticon>(std::move(symbol), key, entry[0].stringValue()));
    }
    return list;
}

std::shared_ptr<const std::vector<std::string>> EmoticonFactory::initEmoticonsSymbolsWithType(int type) {
    auto info = shareEmoticonsInfoWithType(type);
    if (!info) return nullptr;
    auto symbols = std::make_shared<std::vector<std::string>>();
    for (auto& e : *info) symbols->push_back(e->emoticon());
    // Sorts by NSString::length, longest first; the sort is stable, so equal lengths keep
    // file-name order: "/:abc", "/:x", "/:ab" become "/:abc", "/:ab", "/:x".
    std::stable_sort(symbols->begin(), symbols->end(), [](const std::string& a, const std::string& b) {
        return NSString::length(a) > NSString::length(b);
    });
    return symbols;
}

std::shared_ptr<const EmoticonImages> EmoticonFactory::initEmoticonImagesWithType(int type) {
    auto slot = emoticonTableSlot(type);
    auto info = shareEmoticonsInfoWithType(type);
    if (!slot || !info) return nullptr;
    auto images = std::make_shared<EmoticonImages>();
    for (auto& e : *info) {
        const std::string& name = e->fileName();
        if (name.empty()) continue;
        if (*slot == 0) {
            if (auto image = holloImage(name + "@2x.png"))
                (*images)[name] = image;
        } else {
            auto gif = std::make_shared<GifImage>();
            // setName appends ".gif" and decodes at once; the entry is kept only if at least one
            // frame decoded.
            gif->setName(name + "@2x");
            if (!gif->aryImageFrames().empty()) (*images)[name] = gif;
        }
    }
    return images;
}

std::shared_ptr<const EmoticonArray> EmoticonFactory::shareEmoticonsInfoWithType(int type) {
    return sharedEmoticonObject(type, [](EmoticonTables& t) -> auto& { return t.info; }, &initEmoticonsInfoWithType);
}

std::shared_ptr<const std::vector<std::string>> EmoticonFactory::shareEmoticonsSymbolsWithType(int type) {
    return sharedEmoticonObject(type, [](EmoticonTables& t) -> auto& { return t.symbols; },
                                &initEmoticonsSymbolsWithType);
}

std::shared_ptr<const EmoticonImages> EmoticonFactory::shareEmoticonImagesWithType(int type) {
    return sharedEmoticonObject(type, [](EmoticonTables& t) -> auto& { return t.images; }, &initEmoticonImagesWithType);
}

// Linear scan in file-name order; among entries with the same symbol, the one with the smallest
// file name wins.
std::shared_ptr<Emoticon> EmoticonFactory::getEmoticonInfoByEmoticonWithType(const std::string& symbol, int type) {
    auto info = shareEmoticonsInfoWithType(type);
    if (!info) return nullptr;
    for (auto& e : *info)
        if (e->emoticon() == symbol) return e;
    return nullptr;
}

std::shared_ptr<UIImage> EmoticonFactory::getEmoticonImageWithType(const std::string& fileName, int type) {
    auto images = shareEmoticonImagesWithType(type);
    if (!images) return nullptr;
    auto it = images->find(fileName);
    // dynamic_pointer_cast gives nullptr when the stored object is of the other class: asking type
    // 1 here finds GifImage objects and returns nullptr.
    return it == images->end() ? nullptr : std::dynamic_pointer_cast<UIImage>(it->second);
}

std::shared_ptr<GifImage> EmoticonFactory::getAnimateEmoticonImage(const std::string& fileName) {
    auto images = shareEmoticonImagesWithType(kGifEmoticonType);
    if (!images) return nullptr;
    auto it = images->find(fileName);
    return it == images->end() ? nullptr : std::dynamic_pointer_cast<GifImage>(it->second);
}

void EmoticonFactory::matchEmotionsResult(const std::string& text, Dictionary& result) {
    // Built once per generation, from the static symbols only; gif symbols are never matched here.
    if (!emoticonTables().trie) {
        auto symbols = shareEmoticonsSymbolsWithType(kStaticEmoticonType);
        auto root = std::make_unique<EmoticonTrieNode>();
        for (const std::string& symbol : *symbols) {
            std::u16string units = NSString::toUTF16(symbol);
            // Only "/:" symbols can be found: the scan starts at "/:" and drops it.
            if (units.size() <= kEmoticonSymbolPrefix.size() || !units.starts_with(kEmoticonSymbolPrefix)) continue;
            EmoticonTrieNode* node = root.get();
            for (size_t k = kEmoticonSymbolPrefix.size(); k < units.size(); ++k) node = node->insert(units[k]);
            node->symbol = symbol;
        }
        emoticonTables().trie = std::move(root);
    }
    const EmoticonTrieNode& root = *emoticonTables().trie;
    // Positions count UTF-16 units, the same units as the result keys.
    std::u16string u = NSString::toUTF16(text);
    const size_t length = u.size();
    size_t b = 0;
    while (b < length) {
        // Needs "/:" plus at least one more unit that is not NUL, or the scan moves on one unit:
        // in "a/:" at b=1 only two units remain, so nothing is tried there.
        if (length - b < 3 || u[b] != u'/' || u[b + 1] != u':' || u[b + 2] == 0) {
            ++b;
            continue;
        }
        const EmoticonTrieNode* node = &root;
        size_t followed = 0;
        // Greedy walk with no memory of shorter symbols passed on the way. With symbols "/:a" and
        // "/:abc", the text "/:ab!" walks a and then b; b ends no symbol, so there is no match at
        // 0, even though "/:a" is present.
        while (b + 2 + followed < length) {
            const EmoticonTrieNode* next = node->child(u[b + 2 + followed]);
            if (!next) break;
            node = next;
            ++followed;
        }
        // followed >= 1 excludes the root. In "hi/:ab" with the symbol "/:ab", this sets "2" to
        // "/:ab", and the scan jumps past the match.
        if (followed >= 1 && node->symbol) {
            result.set(std::to_string(b), *node->symbol);
            b += 2 + followed;
        } else {
            ++b;
        }
    }
}
