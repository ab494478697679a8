/*
 * Supplies the title and the normal and pressed refresh pictures for a failed load; every error
 * gets the same three.
 */
#include "QDCreateOrderSelectDataSource.h"

#include "Platform/Runtime/NSError.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIImage.h"

// The pressed picture is not an override, so it is exposed only through this selector name.
QD_REGISTER_CLASS(QDCreateOrderSelectDataSource, b) {
    b.selector("pressedImageForError:", &QDCreateOrderSelectDataSource::pressedImageForError);
}

// The error itself is ignored; only the fixed title is shown.
std::string QDCreateOrderSelectDataSource::titleForError(const std::shared_ptr<NSError>&) { return kErrorTitle; }

std::shared_ptr<UIImage> QDCreateOrderSelectDataSource::imageForError(const std::shared_ptr<NSError>&) {
    return URLImageResponse::cachedImageForURL(kErrorImageURL);
}

std::shared_ptr<UIImage> QDCreateOrderSelectDataSource::pressedImageForError(const std::shared_ptr<NSError>&) {
    return URLImageResponse::cachedImageForURL(kPressedErrorImageURL);
}
