// The pictures of one road: every step renders the display to
// <build>/roads/<road>/<NN>-<step>.png, and finish() lays them out on one contact
// sheet, <build>/roads/<road>.png (thumbnails in rows, each with its step's name), so
// a person sees the whole road at a glance. A road that breaks keeps the pictures of
// the steps it took; the sheet is written from them too.
#pragma once

#include <string>
#include <vector>

#include "Platform/Runtime/NSError.h"

class Filmstrip {
public:
    // The pictures go below the folder, which is emptied of an earlier run's pictures of the road.
    Filmstrip(std::string folder, std::string road);

    // The display as it is now, as the next numbered picture; answers its path.
    Result<std::string> shoot(const std::string& step);
    // The contact sheet of the pictures taken so far; answers its path.
    Result<std::string> finish() const;

    const std::vector<std::string>& pictures() const { return pictures_; }
    const std::vector<std::string>& steps() const { return steps_; }

private:
    std::string folder_, road_;
    std::vector<std::string> pictures_, steps_;
};
