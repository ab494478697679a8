// The payment kit's general utilities (class methods only): the input checks of
// the card forms, hex colour texts, device and screen facts, paths and files, a
// few picture operations and small text conversions.
//
// A character counts as a digit only when it is one of the ASCII digits "0" to
// "9"; lengths are counted in characters (UTF-16 units).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"

class UIColor;
class UIImage;

class SPPub : public NSObject {
    QD_CLASS(SPPub, NSObject)
public:
    // ---- input checks
    // Exactly 11 digits.
    static bool isMobileNumber(std::string_view text);
    // 4 or 6 digits whose first two make a month from 1 to 12.
    static bool isExpDateNumber(std::string_view text);
    // 3 or 4 digits.
    static bool isCVV2Number(std::string_view text);
    // Only digits (the empty text passes).
    static bool isAllNumber(std::string_view text);
    // Begins with a digit.
    static bool isNumber(std::string_view text);
    // Without blanks and brackets; nothing else is removed.
    static std::string cleanNumber(std::string_view text);

    // ---- colour
    // "#RRGGBB", "0xRRGGBB" or "RRGGBB" (blanks and line breaks around it allowed)
    // as an opaque colour; black for anything else.
    static std::shared_ptr<UIColor> colorWithHexString(std::string_view text);
    // The kit writes its colours as 0-255 components, opaque; grey g is (g, g, g).
    static std::shared_ptr<UIColor> colorWithRedGreenBlue(int red, int green, int blue);
    static std::shared_ptr<UIColor> colorWithGrey(int grey) { return colorWithRedGreenBlue(grey, grey, grey); }

    // ---- device and screen
    // The leading number of the system version ("4.3.1" gives 4.3).
    static float getOsVersion();
    static bool isRetiaScreen();
    static bool isMultitaskingSupported();
    static bool isCameraControlAvailable();
    static bool isGPSControlAvaliable() { return true; }
    // Free memory in megabytes; 2147483647.0 when it cannot be read.
    static double availableMemory();
    // The main screen's size in points, and in pixels.
    static CGSize getScreenXy();
    static CGSize getScreenPixel();

    // ---- paths and files
    static std::string getResourcePath();
    static std::string bundleResourcePath() { return getResourcePath(); }
    static std::string documentPath();
    static std::string getPowerSearchPath() { return documentPath(); }
    static std::string assembleResourcePath(const std::string& name);
    static std::string assemblePowerSearchPath(const std::string& name);
    static bool isFileExist(const std::string& path);
    // Any item counts; whether it is a folder is not examined.
    static bool isDirectoryExist(const std::string& path);
    // YES when the item exists or the folder (with the folders above it) was made.
    static bool createDirectory(const std::string& path);
    // Removes a deletable item; NO otherwise or when the removal fails.
    static bool deleteExistFile(const std::string& path);
    // Replaces the destination by a copy of the source.
    static bool copyFileStrDim(const std::string& source, const std::string& destination);
    // Copies a readable source; YES when the copy succeeded.
    static bool copyDirectoryDim(const std::string& source, const std::string& destination);
    // Writes the text atomically in UTF-8; a missing parent folder is made only
    // when createDirectory is YES (else NO and nothing is written).
    static bool writeStringToPathAutomaticallyCreateDir(const std::string& text, const std::string& path,
                                                        bool createDirectory);
    // Names of the items in the folder; nothing when it cannot be listed.
    static std::optional<std::vector<std::string>> getDirectoryContents(const std::string& path);
    // Ascending in the current locale: case- and width-insensitive, digit runs by
    // value, texts that collate equal still in a fixed order.
    static std::vector<std::string> sort(std::vector<std::string> texts);

    // ---- pictures
    // 10 points wider and higher, the picture at the origin over a black shadow of blur 20.
    static std::shared_ptr<UIImage> imageWithShadow(const std::shared_ptr<UIImage>& image);
    // Clipped to a rectangle with corners of radius 4; nil for a missing picture.
    static std::shared_ptr<UIImage> roundCorners(const std::shared_ptr<UIImage>& image);
    // The first picture's size, the first and then the second drawn from the origin at their sizes.
    static std::shared_ptr<UIImage> addImageToImage(const std::shared_ptr<UIImage>& image,
                                                    const std::shared_ptr<UIImage>& other);
    // The aspect-fit rectangle of a picture inside an area, offsets and the
    // shorter side truncated to whole points; the whole area when the aspect
    // ratios are equal, a zero rectangle when either size is empty.
    static CGRect rectSizeWithImageAImageSize(CGSize area, CGSize imageSize);
    // The same inside a rectangle, moved by its origin.
    static CGRect getImageFitRectAImageSize(const CGRect& area, CGSize imageSize);

    // ---- texts
    // A URL with a scheme beginning with "http" and a host.
    static bool validateUrl(std::string_view text);
    // Now as "yyyy-MM-dd HH:mm:ss".
    static std::string currentDateStringPresentation();
    // Keeps "type#message" under the current date-time in the user default
    // "CallStackMsg", once per distinct message.
    static void cacheCrashStackWithMessageType(const std::string& message, const std::string& type);
    static void printRunLog(const std::optional<std::string>& text);
    // Puts a text on the general pasteboard; NO for anything that is not a text.
    static bool copyToPasteboard(const Value& value);
    static std::optional<std::string> getFromPasteboard();
    // "[a,b,c]" of the elements' descriptions; "[]" for an empty array (or no array).
    static std::string stringFromArray(const Value& array);
    // A text "[a, b]" as the array of its parts without blanks; another text, an
    // array or a number as itself; nil for anything else.
    static Value arrayFromObject(const Value& object);
    // The names of the groups "name, decimal, decimal, integer" the text holds,
    // every part separated by `separator`.
    static std::vector<std::string> parserDotAExpString(std::string_view separator, std::string_view text);
    // ["abc", "xyz"] gives "*yz (abc)"; a text gives itself; anything else nothing.
    static std::optional<std::string> getShowAccount(const Value& account);
    // The account inside the last brackets of "*yz (abc)"; any other text as it is.
    static std::string getRealAccount(std::string_view shownAccount);
};
