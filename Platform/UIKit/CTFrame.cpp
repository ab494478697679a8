/*
 * Holds the lines a framesetter laid out and their origins. It answers hit tests by line height
 * and draws by handing each run to one process-wide run drawer. The drawer lives in a
 * function-local static guarded by a mutex, and draw copies it under the lock before calling it.
 */
#include "Platform/UIKit/CTFrame.h"

#include <mutex>

#include "Platform/UIKit/NSAttributedString.h"

QD_IMPLEMENT_CLASS(CTFrame)

namespace {
std::mutex drawerMutex;
CTFrame::RunDrawer& drawerSlot() {
    static CTFrame::RunDrawer drawer;
    return drawer;
}
}  // namespace

CTFrame::CTFrame(std::shared_ptr<const NSAttributedString> text, CGRect path, NSRange range,
                 std::vector<std::shared_ptr<CTLine>> lines, std::vector<CGPoint> origins)
    : text_(std::move(text)), path_(path), range_(range), lines_(std::move(lines)), origins_(std::move(origins)) {}

NSRange CTFrame::visibleStringRange() const {
    if (lines_.empty()) return NSMakeRange(range_.location, 0);
    // Runs from the frame's start to the end of its last line; an empty frame gives a zero length
    // at its start.
    return NSMakeRange(range_.location, lines_.back()->stringRange().end() - range_.location);
}

int64_t CTFrame::lineIndexForPosition(CGPoint p) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        double ascent = 0, descent = 0;
        lines_[i]->typographicBounds(&ascent, &descent, nullptr);
        if (p.y >= origins_[i].y - descent && p.y <= origins_[i].y + ascent) return int64_t(i);
    }
    return -1;
}

size_t CTFrame::stringIndexForPosition(CGPoint p) const {
    int64_t i = lineIndexForPosition(p);
    if (i < 0) return NSNotFound;
    // The point is made relative to the line's origin, and only x matters within a line.
    return lines_[size_t(i)]->stringIndexForPosition({p.x - origins_[size_t(i)].x, 0});
}

void CTFrame::draw(CGContext& context) const {
    RunDrawer drawer;
    {
        std::lock_guard<std::mutex> lock(drawerMutex);
        // Copying lets the drawer run without holding the lock, so setting a drawer from another
        // thread waits only for the copy.
        drawer = drawerSlot();
    }
    if (!drawer || !text_) return;
    for (size_t i = 0; i < lines_.size(); ++i)
        for (auto& run : lines_[i]->glyphRuns())
            drawer(context, *text_, *run,
                   {path_.origin.x + origins_[i].x + run->position().x, path_.origin.y + origins_[i].y});
}

void CTFrame::setRunDrawer(RunDrawer drawer) {
    std::lock_guard<std::mutex> lock(drawerMutex);
    drawerSlot() = std::move(drawer);
}
