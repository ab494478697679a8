// Two ready-made directories on top of the file kit.
#pragma once

#include <string>

class FileHelper {
public:
    // library/Userdata; made (and kept out of the backup) when it does not exist yet.
    static std::string getLevelDBPath();
    // caches/temp; made when missing.
    static std::string getCacheDirectory();
};
