// Pictures of views and layers as they look now (drawn by the layer renderer),
// and PNG files of them: the snapshot option of the application and tests of any
// area use these.
#pragma once

#include <string>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Runtime/NSError.h"

class CALayer;
class UIView;

class ViewSnapshot {
public:
    static constexpr const char* kErrorDomain = "ViewSnapshotErrorDomain";

    // The view's bounds with its subviews, at a scale (0: the main screen's),
    // transparent where nothing is drawn; pending layout of the view's tree runs
    // first. nullptr for an empty or oversized view.
    static CGImageRef imageOfView(UIView& view, double scale = 1);
    static CGImageRef imageOfLayer(CALayer& layer, double scale = 1);
    // Writes the image as PNG, replacing the file; the error tells what failed.
    static Status writePNG(const CGImage& image, const std::string& path);
};
