/*
 * Collects the kit's helpers: checks for phone numbers, card dates and codes; colour parsing;
 * device and screen facts; file and directory work through the default file manager; shadows,
 * rounded corners, overlays and fitting a picture into an area; and text conversions for URLs,
 * arrays and account labels. The only lasting state these helpers touch is the general pasteboard
 * and the crash-note dictionary in the standard user defaults, which
 * cacheCrashStackWithMessageType writes. The helpers in the anonymous namespace keep no data of
 * their own.
 */
#include "SPPub.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Device/DeviceFacts.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

QD_IMPLEMENT_CLASS(SPPub)

namespace {

constexpr const char* kCallStackKey = "CallStackMsg";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), isDigit); }

void log(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// Gives the value of one hexadecimal digit in either case, or -1, which makes colorWithHexString
// return black.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::shared_ptr<NSFileManager> files() { return NSFileManager::defaultManager(); }

// Returns the text before the last slash: "/a/b.txt" gives "/a", "/b.txt" gives "/", and a path
// with no slash gives an empty text.
std::string parentPath(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A decimal number as a scanner reads one: optional sign, digits, optional fraction.
bool isDecimal(std::string_view s, bool integerOnly) {
    // After trimming, this accepts "+3", "-1.5", "1." and ".5" but not ".", "" or "1e3": at least
    // one digit is needed, nothing may follow the number, and integerOnly refuses any dot.
    std::string t = NSString::stringByTrimmingWhitespaceAndNewlines(s);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (!integerOnly && i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    return digits > 0 && i == t.size();
}

// The message part of a stored "type#message" entry.
std::string_view entryMessage(std::string_view entry) {
    // Only the first '#' splits, so "T#a#b" gives "a#b"; an entry with no '#' is all message.
    auto hash = entry.find('#');
    return hash == std::string_view::npos ? entry : entry.substr(hash + 1);
}

// A separable Gaussian blur of a w x h coverage map (outside counts as empty).
void blur(std::vector<float>& map, int w, int h, double sigma) {
    if (sigma <= 0) return;
    // Kernel taps reach three deviations out: a deviation of 10 gives radius 30 and 61 weights,
    // scaled to sum to one.
    int radius = int(std::ceil(sigma * 3));
    std::vector<float> kernel(size_t(2 * radius + 1));
    float sum = 0;
    for (int k = -radius; k <= radius; ++k) sum += kernel[size_t(k + radius)] = float(std::exp(-(k * k) / (2 * sigma * sigma)));
    for (float& k : kernel) k /= sum;
    std::vector<float> tmp(map.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = 0;
            // Taps that would fall outside the map are skipped, and the weights are not rescaled;
            // this is how the outside counts as empty.
            for (int k = std::max(-radius, -x); k <= std::min(radius, w - 1 - x); ++k)
                v += map[size_t(y) * w + size_t(x + k)] * kernel[size_t(k + radius)];
            tmp[size_t(y) * w + x] = v;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = 0;
            for (int k = std::max(-radius, -y); k <= std::min(radius, h - 1 - y); ++k)
                v += tmp[size_t(y + k) * w + x] * kernel[size_t(k + radius)];
            map[size_t(y) * w + x] = v;
        }
}

}  // namespace

// ---------------------------------------------------------------- input checks

bool SPPub::isMobileNumber(std::string_view text) { return text.size() == 11 && allDigits(text); }

// Only the first two digits are checked, as a month: "1225" and "122030" pass, while "1325" and
// "0025" fail.
bool SPPub::isExpDateNumber(std::string_view text) {
    if ((text.size() != 4 && text.size() != 6) || !allDigits(text)) return false;
    int month = (text[0] - '0') * 10 + (text[1] - '0');
    return month >= 1 && month <= 12;
}

bool SPPub::isCVV2Number(std::string_view text) { return (text.size() == 3 || text.size() == 4) && allDigits(text); }

bool SPPub::isAllNumber(std::string_view text) { return allDigits(text); }

// Only the first character is looked at, so "1abc" counts as a number and "" does not.
bool SPPub::isNumber(std::string_view text) { return !text.empty() && isDigit(text.front()); }

// Removes spaces and parentheses only: "(010) 1234-5" gives "0101234-5".
std::string SPPub::cleanNumber(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '(' && c != ')') out += c;
    return out;
}

// ---------------------------------------------------------------- colour

std::shared_ptr<UIColor> SPPub::colorWithHexString(std::string_view text) {
    // The length is checked before the prefixes are stripped. So "#FFF" is black at once, while
    // "0xFF8800" and "#FF8800" both reduce to six digits: red 255, green 136, blue 0.
    std::string s = NSString::uppercaseString(NSString::stringByTrimmingWhitespaceAndNewlines(text));
    if (NSString::length(s) < 6) return UIColor::blackColor();
    if (NSString::hasPrefix(s, "0X")) s = s.substr(2);
    if (NSString::hasPrefix(s, "#")) s = s.substr(1);
    if (NSString::length(s) != 6) return UIColor::blackColor();
    int component[3];
    for (int i = 0; i < 3; ++i) {
        int high = hexDigit(s[size_t(2 * i)]), low = hexDigit(s[size_t(2 * i + 1)]);
        if (high < 0 || low < 0) return UIColor::blackColor();
        component[i] = high * 16 + low;
    }
    return colorWithRedGreenBlue(component[0], component[1], component[2]);
}

std::shared_ptr<UIColor> SPPub::colorWithRedGreenBlue(int red, int green, int blue) {
    return UIColor::colorWithRedGreenBlueAlpha(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

// ---------------------------------------------------------------- device and screen

float SPPub::getOsVersion() { return Value(DeviceFacts::systemVersion()).floatValue(); }

// Only a scale of exactly 2.0 counts; scales 1 and 3 answer NO.
bool SPPub::isRetiaScreen() { return UIScreen::mainScreen()->scale() == 2.0; }

bool SPPub::isMultitaskingSupported() { return DeviceFacts::multitaskingSupported(); }

bool SPPub::isCameraControlAvailable() { return getOsVersion() >= 4.0f && DeviceFacts::cameraAvailable(); }

double SPPub::availableMemory() {
    uint64_t bytes = DeviceFacts::freeMemoryBytes();
    // A reading of zero bytes gives 2147483647. Otherwise bytes become mebibytes, so 536870912
    // bytes give 512.
    if (bytes == 0) return 2147483647.0;
    return double(bytes) / 1024.0 / 1024.0;
}

CGSize SPPub::getScreenXy() {
    auto screen = UIScreen::mainScreen();
    return screen ? screen->bounds().size : CGSizeZero;
}

CGSize SPPub::getScreenPixel() {
    auto screen = UIScreen::mainScreen();
    // Multiplies points by scale: a 320 x 480 screen at scale 2 gives 640 x 960. No screen, or a
    // system below 3.2, gives a zero size.
    if (!screen || getOsVersion() < 3.2f) return CGSizeZero;
    CGSize points = screen->bounds().size;
    return CGSizeMake(points.width * screen->scale(), points.height * screen->scale());
}

// ---------------------------------------------------------------- paths and files

std::string SPPub::getResourcePath() { return NSBundle::mainBundle()->resourcePath(); }

std::string SPPub::documentPath() {
    auto paths = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true);
    return paths.empty() ? std::string() : paths.front();
}

std::string SPPub::assembleResourcePath(const std::string& name) {
    return NSString::stringWithFormat("%@/%@", getResourcePath(), name);
}

std::string SPPub::assemblePowerSearchPath(const std::string& name) {
    return NSString::stringWithFormat("%@/%@", documentPath(), name);
}

bool SPPub::isFileExist(const std::string& path) { return files()->fileExistsAtPath(path); }

bool SPPub::isDirectoryExist(const std::string& path) { return files()->fileExistsAtPath(path); }

bool SPPub::createDirectory(const std::string& path) {
    // An existing path of any kind counts as success; otherwise any missing parents are created as
    // well.
    if (files()->fileExistsAtPath(path)) return true;
    return files()->createDirectoryAtPathWithIntermediateDirectories(path, true).ok();
}

bool SPPub::deleteExistFile(const std::string& path) {
    if (!files()->isDeletableFileAtPath(path)) return false;
    return files()->removeItemAtPath(path).ok();
}

bool SPPub::copyFileStrDim(const std::string& source, const std::string& destination) {
    // The destination is cleared first. The removal's result is ignored; only the copy decides the
    // answer.
    deleteExistFile(destination);
    return files()->copyItemAtPathToPath(source, destination).ok();
}

bool SPPub::copyDirectoryDim(const std::string& source, const std::string& destination) {
    if (!files()->isReadableFileAtPath(source)) return false;
    return files()->copyItemAtPathToPath(source, destination).ok();
}

bool SPPub::writeStringToPathAutomaticallyCreateDir(const std::string& text, const std::string& path,
                                                    bool createDirectory) {
    std::string parent = parentPath(path);
    // A missing parent is created only when asked, and the creation's result is not checked; the
    // atomic write's result is the answer.
    if (!files()->fileExistsAtPath(parent)) {
        if (!createDirectory) return false;
        SPPub::createDirectory(parent);
    }
    return AtomicFile::write(path, std::string_view(text)).ok();
}

std::optional<std::vector<std::string>> SPPub::getDirectoryContents(const std::string& path) {
    auto names = files()->contentsOfDirectoryAtPath(path);
    if (!names) return std::nullopt;
    return *names;
}

std::vector<std::string> SPPub::sort(std::vector<std::string> texts) {
    // The locale comparison ignores case and width and reads digits as numbers, so "file2" sorts
    // before "File10". The forced-ordering option breaks ties between texts that would otherwise
    // compare equal, and the stable sort keeps input order for any that still tie.
    const uint32_t options = NSCaseInsensitiveSearch | NSNumericSearch | NSWidthInsensitiveSearch | NSForcedOrderingSearch;
    std::string locale = NSLocale::currentLocale()->localeIdentifier();
    std::stable_sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) {
        return NSString::compareOptionsLocale(a, b, options, locale) == NSOrderedAscending;
    });
    return texts;
}

// ---------------------------------------------------------------- pictures

std::shared_ptr<UIImage> SPPub::imageWithShadow(const std::shared_ptr<UIImage>& image) {
    if (!image || !image->CGImage()) return nullptr;
    const CGImage& source = *image->CGImage();
    double scale = image->scale();
    // Padding of 10 points, in pixels, is added only on the right and bottom, since the picture
    // stays at the origin: a 100 x 50 picture at scale 2 becomes 120 x 70.
    int pad = int(std::lround(10 * scale));
    int width = source.width() + pad, height = source.height() + pad;
    if (!CGImage::sizeIsAcceptable(width, height)) return nullptr;

    // The shadow is the picture's coverage, blurred (a blur of 20 is a Gaussian of
    // deviation 10), in black; the picture is drawn over it.
    std::vector<float> coverage(size_t(width) * height, 0.0f);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            coverage[size_t(y) * width + x] = float(source.words()[size_t(y) * source.width() + x] >> 24) / 255.0f;
    blur(coverage, width, height, 10 * scale);

    std::vector<uint32_t> words(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t shadowAlpha = uint32_t(std::lround(std::clamp(coverage[size_t(y) * width + x], 0.0f, 1.0f) * 255));
            uint32_t top = (x < source.width() && y < source.height()) ? source.words()[size_t(y) * source.width() + x] : 0;
            uint32_t topAlpha = top >> 24;
            // Lays the picture over a black shadow. The alpha adds the shadow's share of whatever
            // the picture leaves uncovered, rounded, and the colour bits come from the picture
            // alone. An opaque pixel stays at 255; a clear pixel over shadow 128 becomes black at
            // 128.
            uint32_t alpha = topAlpha + (shadowAlpha * (255 - topAlpha) + 127) / 255;
            words[size_t(y) * width + x] = (alpha << 24) | (top & 0x00FFFFFFu);
        }
    return UIImage::imageWithCGImage(CGImage::create(width, height, std::move(words)), scale);
}

std::shared_ptr<UIImage> SPPub::roundCorners(const std::shared_ptr<UIImage>& image) {
    // A missing picture or missing pixel data logs a note and gives nil, and so does a failed
    // bitmap context.
    if (!image || !image->CGImage()) {
        log("roundCorners img nil ");
        return nullptr;
    }
    CGSize size = image->size();
    auto context = CGContext::createBitmap(size, image->scale());
    if (!context) {
        log("roundCorners CGBitmapContextCreate nil ");
        return nullptr;
    }
    CGRect all = CGRectMake(0, 0, size.width, size.height);
    context->beginPath();
    // Clipping to a rectangle with a 4-point corner radius before drawing keeps the picture inside
    // it, which rounds the corners.
    context->addRoundedRect(all, 4);
    context->clip();
    context->drawImage(all, *image->CGImage());
    return UIImage::imageWithCGImage(context->makeImage(), image->scale());
}

std::shared_ptr<UIImage> SPPub::addImageToImage(const std::shared_ptr<UIImage>& image,
                                                const std::shared_ptr<UIImage>& other) {
    if (!image) return nullptr;
    CGSize size = image->size();
    UIGraphicsBeginImageContext(size);
    image->drawInRect(CGRectMake(0, 0, size.width, size.height));
    // The second picture is drawn at the origin in its own size. It is cut off at the first
    // picture's bounds, which set the size of the result.
    if (other) other->drawInRect(CGRectMake(0, 0, other->size().width, other->size().height));
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result;
}

CGRect SPPub::rectSizeWithImageAImageSize(CGSize area, CGSize imageSize) {
    // Any zero or negative side gives a zero rectangle.
    if (area.width <= 0 || area.height <= 0 || imageSize.width <= 0 || imageSize.height <= 0) return CGRectZero;
    double areaRatio = area.width / area.height, imageRatio = imageSize.width / imageSize.height;
    // A wider picture is letterboxed. Area 300 x 200 and picture 400 x 200 give a height of
    // trunc(300 / 2) = 150 and the rectangle (0, 25, 300, 150). A narrower picture is centred
    // horizontally the same way, and equal ratios fill the whole area.
    if (imageRatio > areaRatio) {
        double height = std::trunc(area.width / imageRatio);
        return CGRectMake(0, std::trunc((area.height - height) / 2), area.width, height);
    }
    if (imageRatio < areaRatio) {
        double width = std::trunc(area.height * imageRatio);
        return CGRectMake(std::trunc((area.width - width) / 2), 0, width, area.height);
    }
    return CGRectMake(0, 0, area.width, area.height);
}

CGRect SPPub::getImageFitRectAImageSize(const CGRect& area, CGSize imageSize) {
    CGRect fit = rectSizeWithImageAImageSize(area.size, imageSize);
    return CGRectOffset(fit, area.origin.x, area.origin.y);
}

// ---------------------------------------------------------------- texts

bool SPPub::validateUrl(std::string_view text) {
    auto url = NSURL::URLWithString(text);
    return url && !url->scheme().empty() && !url->host().empty() && NSString::hasPrefix(url->scheme(), "http");
}

std::string SPPub::currentDateStringPresentation() {
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
    return formatter.stringFromDate(Date{Clock::currentTimeIntervalSince1970()});
}

void SPPub::cacheCrashStackWithMessageType(const std::string& message, const std::string& type) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    Value entries = defaults->dictionaryForKey(kCallStackKey);
    // The stored dictionary is copied before it is edited; any stored value that is not a
    // dictionary is replaced by a new one.
    entries = entries.isDictionary() ? entries.copy() : Value::dictionary();
    for (const auto& [key, value] : *entries.dictionaryPtr())
        if (value.isString() && (value.stringValue() == message || entryMessage(value.stringValue()) == message)) return;
    // The new entry is stored as "type#message", keyed by the current time formatted as yyyy-MM-dd
    // HH:mm:ss; then the whole dictionary is written back and synchronised.
    entries.setObjectForKey(Value(NSString::stringWithFormat("%@#%@", type, message)), currentDateStringPresentation());
    defaults->setObjectForKey(entries, kCallStackKey);
    defaults->synchronize();
}

void SPPub::printRunLog(const std::optional<std::string>& text) { log(text ? *text : "输出项为空"); }

bool SPPub::copyToPasteboard(const Value& value) {
    // Only strings are copied; any other value answers NO and leaves the pasteboard as it was.
    if (!value.isString()) return false;
    UIPasteboard::generalPasteboard()->setString(value.stringValue());
    return true;
}

std::optional<std::string> SPPub::getFromPasteboard() { return UIPasteboard::generalPasteboard()->string(); }

std::string SPPub::stringFromArray(const Value& array) {
    std::string out = "[";
    if (array.isArray())
        for (const Value& e : *array.arrayPtr()) out += e.description() + ",";
    // The trailing comma is dropped only when an element was added; a non-array gives "[]".
    if (out.size() > 1) out.pop_back();
    return out + "]";
}

Value SPPub::arrayFromObject(const Value& object) {
    if (object.isString()) {
        const std::string& s = object.stringValue();
        // A string in square brackets loses all its spaces and is split on commas: "[1, 2]" gives
        // the strings "1" and "2". Other strings come back unchanged.
        if (!s.empty() && s.front() == '[' && s.back() == ']' && s.size() >= 2) {
            std::string inner = NSString::stringByReplacingOccurrencesOfString(s.substr(1, s.size() - 2), " ", "");
            Value parts = Value::array();
            for (const std::string& part : NSString::componentsSeparatedByString(inner, ",")) parts.addObject(Value(part));
            return parts;
        }
        return object;
    }
    if (object.isArray() || object.isNumber()) return object;
    return {};
}

std::vector<std::string> SPPub::parserDotAExpString(std::string_view separator, std::string_view text) {
    std::vector<std::string> names;
    if (separator.empty() || text.empty()) return names;
    auto parts = NSString::componentsSeparatedByString(text, separator);
    // The text is read in groups of four parts: a name, two decimals and an integer. The first
    // malformed group ends the list, and a short tail is ignored. So with "," as the separator,
    // "A,1.5,2,3,B,x,1,1" gives only "A".
    for (size_t i = 0; i + 3 < parts.size(); i += 4) {
        if (!isDecimal(parts[i + 1], false) || !isDecimal(parts[i + 2], false) || !isDecimal(parts[i + 3], true)) break;
        names.push_back(parts[i]);
    }
    return names;
}

std::optional<std::string> SPPub::getShowAccount(const Value& account) {
    // A two-string array shows as "*" plus the second string minus its first character, then the
    // first string in parentheses: ["Bank", "61234"] gives "*1234 (Bank)".
    if (account.isArray() && account.count() == 2 && account[0].isString() && account[1].isString())
        return NSString::stringWithFormat("*%@ (%@)", NSString::substringFromIndex(account[1].stringValue(), 1),
                                          account[0].stringValue());
    if (account.isString()) return account.stringValue();
    return std::nullopt;
}

std::string SPPub::getRealAccount(std::string_view shownAccount) {
    // Takes the text inside the last parentheses at the end: "*1234 (Bank)" gives "Bank". Text
    // that does not end in ")", or that has no "(", comes back whole.
    if (!NSString::hasSuffix(shownAccount, ")")) return std::string(shownAccount);
    auto open = shownAccount.rfind('(');
    if (open == std::string_view::npos) return std::string(shownAccount);
    return std::string(shownAccount.substr(open + 1, shownAccount.size() - open - 2));
}
