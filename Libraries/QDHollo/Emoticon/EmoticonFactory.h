// The two emoticon tables of the chat, read from the messaging bundle:
//   type 0 (and every type other than 1, 2 and 3): static emoticons,
//          "Hollo.bundle/EmoticonInfo.plist", pictures "Hollo.bundle/<file name>@2x.png";
//   type 1: animated emoticons, "Hollo.bundle/GifEmoticonInfo.plist", GIFs
//          "Hollo.bundle/<file name>@2x.gif"; every "+" of a symbol there stands for "&";
//   types 2 and 3: no table (every shared object is nullptr).
// A table file is a dictionary: file name -> [description, symbol, ...]. A missing or
// unreadable file gives an empty table; an entry without two texts is left out.
//
// Each table's info list, symbol list and picture dictionary, and the symbol trie,
// are built on first use and kept for the launch (a relaunch, ApplicationEnvironment
// resetCaches or another home, reads the files again). Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDHollo/Emoticon/Emoticon.h"
#include "Platform/Runtime/Value.h"

class GifImage;
class UIImage;

using EmoticonArray = std::vector<std::shared_ptr<Emoticon>>;
// File name -> picture: a UIImage for the static table, a GifImage for the gif table.
using EmoticonImages = std::map<std::string, std::shared_ptr<NSObject>>;

class EmoticonFactory {
public:
    static constexpr int kStaticEmoticonType = 0;
    static constexpr int kGifEmoticonType = 1;

    // Entries in ascending order of file name.
    static std::shared_ptr<const EmoticonArray> shareEmoticonsInfoWithType(int type);
    // The symbols of the entries, longest first.
    static std::shared_ptr<const std::vector<std::string>> shareEmoticonsSymbolsWithType(int type);
    // Only entries whose picture was found.
    static std::shared_ptr<const EmoticonImages> shareEmoticonImagesWithType(int type);

    // Build one shared object anew (the share operations call them once).
    static std::shared_ptr<const EmoticonArray> initEmoticonsInfoWithType(int type);
    static std::shared_ptr<const std::vector<std::string>> initEmoticonsSymbolsWithType(int type);
    static std::shared_ptr<const EmoticonImages> initEmoticonImagesWithType(int type);

    // The first entry whose symbol is exactly the text, or nullptr.
    static std::shared_ptr<Emoticon> getEmoticonInfoByEmoticonWithType(const std::string& symbol, int type);
    // The static picture of an entry by file name, or nullptr.
    static std::shared_ptr<UIImage> getEmoticonImageWithType(const std::string& fileName, int type);
    // The animated picture of a gif-table entry by file name, or nullptr.
    static std::shared_ptr<GifImage> getAnimateEmoticonImage(const std::string& fileName);

    // Fills result with the static symbols found in the text: start position (UTF-16
    // units, as decimal text) -> symbol. A match starts at "/:" followed by at least one
    // more character and is the symbol whose remainder the longest walk through the
    // symbol trie ends on; when that walk ends where no symbol ends, nothing is found
    // there (a shorter symbol on the way does not count). Matches never overlap.
    static void matchEmotionsResult(const std::string& text, Dictionary& result);
};
