// Stand-in for the device's saved-photos album: each picture saved is a PNG file in
// <home>/Media/DCIM, named IMG_0001.png, IMG_0002.png, ... (the next free number).
// Tests can make saving fail, as a full or refused album would. Main thread.
#pragma once

#include <string>
#include <vector>

#include "Platform/Runtime/NSError.h"

class PhotoAlbum {
public:
    static constexpr const char* kErrorDomain = "PhotoAlbumErrorDomain";
    static constexpr int kSavingRefusedError = 1;

    // <home>/Media/DCIM.
    static std::string folderPath();
    // Keeps the PNG data as the album's newest picture; answers its path.
    static Result<std::string> savePNGData(const Bytes& png);
    // The pictures' paths, oldest first.
    static std::vector<std::string> savedPhotoPaths();
    // While set, every save fails (error kSavingRefusedError) and keeps nothing.
    static void setSavingFails(bool fails);
    static bool savingFails();
};
