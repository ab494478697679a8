/*
 * Registers Photo's URL and caption as named properties, with their getters and setters.
 */
#include "Platform/Packages/PhotoBrowser/Photo.h"

QD_REGISTER_CLASS(Photo, b) {
    b.property("URL", &Photo::URL, &Photo::setURL);
    b.property("caption", &Photo::caption, &Photo::setCaption);
}
