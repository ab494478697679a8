/*
 * Turns the collected fields and file parts into a request body when the request is built. The
 * body is URL-encoded key=value pairs when there are only fields and that format is chosen, and
 * multipart otherwise. Fields are kept as ordered key and text pairs, and files as FilePart
 * records. The set methods erase earlier entries with the same key before adding. buildPostBody
 * reads everything afresh each time it runs and leaves the stored fields and parts unchanged.
 */
#include "Platform/Network/FormDataRequest.h"

#include <fstream>
#include <iterator>

#include "Platform/Foundation/NSString.h"
#include "Platform/Security/Digest.h"
#include "Platform/Security/SecRandom.h"

QD_IMPLEMENT_CLASS(FormDataRequest)

namespace {

std::string textOf(const Value& value) {
    if (value.isNilOrNull()) return {};
    if (value.isString()) return value.stringValue();
    return value.description();
}

// A name as it may stand between the quotes of a part header.
std::string quotedName(std::string_view name) {
    // Only the quote, CR and LF are changed; every other byte, including non-ASCII, passes
    // through.
    std::string out;
    for (char c : name) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

Bytes bytesInEncoding(const std::string& text, NSStringEncoding encoding) {
    if (auto bytes = NSString::dataUsingEncoding(text, encoding)) return std::move(*bytes);
    return Bytes(text.begin(), text.end());  // not representable: sent as UTF-8
}

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

std::shared_ptr<FormDataRequest> FormDataRequest::requestWithURL(std::shared_ptr<NSURL> url) {
    return std::make_shared<FormDataRequest>(std::move(url));
}

void FormDataRequest::addPostValueForKey(const Value& value, std::string key) {
    postValues_.emplace_back(std::move(key), textOf(value));
}

void FormDataRequest::setPostValueForKey(const Value& value, std::string key) {
    // Removing and re-adding moves the field to the end: with fields a, b, a, setting "a" leaves
    // b, a.
    std::erase_if(postValues_, [&](const auto& entry) { return entry.first == key; });
    addPostValueForKey(value, std::move(key));
}

void FormDataRequest::addDataWithFileNameAndContentTypeForKey(Bytes data, std::string fileName, std::string contentType,
                                                               std::string key) {
    fileParts_.push_back(FilePart{std::move(key), std::move(fileName), std::move(contentType), std::move(data), {}});
}

void FormDataRequest::setDataWithFileNameAndContentTypeForKey(Bytes data, std::string fileName, std::string contentType,
                                                               std::string key) {
    std::erase_if(fileParts_, [&](const FilePart& part) { return part.key == key; });
    addDataWithFileNameAndContentTypeForKey(std::move(data), std::move(fileName), std::move(contentType), std::move(key));
}

void FormDataRequest::addDataWithFileNameForKey(Bytes data, std::string fileName, std::string key) {
    FilePart part{std::move(key), std::move(fileName), {}, std::move(data), {}};
    // A flag marks the omission, because an empty contentType is written as
    // "application/octet-stream".
    part.omitContentType = true;
    fileParts_.push_back(std::move(part));
}

void FormDataRequest::addFileWithFileNameAndContentTypeForKey(std::string path, std::string fileName,
                                                               std::string contentType, std::string key) {
    // The data is left empty, and buildPostBody reads the file from the path.
    fileParts_.push_back(FilePart{std::move(key), std::move(fileName), std::move(contentType), {}, std::move(path)});
}

std::string FormDataRequest::encodeURLComponent(std::string_view text, NSStringEncoding encoding) {
    static const char* digits = "0123456789ABCDEF";
    // The text is first converted to bytes in the chosen encoding, so escapes apply per byte: "é"
    // in UTF-8 becomes "%C3%A9", and a space becomes "%20", not "+".
    Bytes bytes = bytesInEncoding(std::string(text), encoding);
    std::string out;
    out.reserve(bytes.size() * 3);
    for (uint8_t c : bytes) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                     c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::shared_ptr<NSError> FormDataRequest::buildPostBody() {
    // With no fields and no files, the body and the method are left as they are.
    if (postValues_.empty() && fileParts_.empty()) return nullptr;
    // Only GET or an unset method becomes POST; a PUT set earlier stays.
    if (requestMethod() == "GET" || requestMethod().empty()) setRequestMethod("POST");
    Bytes body;
    // Any file part forces multipart, even when the URL-encoded format is chosen.
    if (fileParts_.empty() && postFormat_ == URLEncodedPostFormat) {
        bool first = true;
        for (const auto& [key, value] : postValues_) {
            // "&" goes only between pairs: a=1 and b=2 give "a=1&b=2".
            if (!first) body.push_back('&');
            first = false;
            append(body, encodeURLComponent(key, stringEncoding_));
            body.push_back('=');
            append(body, encodeURLComponent(value, stringEncoding_));
        }
        addRequestHeaderValue("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
        setPostBody(std::move(body));
        return nullptr;
    }

    // The boundary is "----QDFormBoundary" followed by the hex of 12 random bytes. If no random
    // bytes come, a fixed 12-byte filler is used instead.
    std::string boundary = "----QDFormBoundary" + Digest::hex(SecRandom::bytes(12).valueOr(Bytes(12, 0x5a)));
    for (const auto& [key, value] : postValues_) {
        append(body, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + quotedName(key) + "\"\r\n\r\n");
        Bytes bytes = bytesInEncoding(value, stringEncoding_);
        body.insert(body.end(), bytes.begin(), bytes.end());
        append(body, "\r\n");
    }
    for (const auto& part : fileParts_) {
        // The data is copied, so reading the file does not change the part, and a later build
        // reads the file again.
        Bytes data = part.data;
        // The file is read only when no data was given with the part.
        if (!part.path.empty() && data.empty()) {
            std::ifstream in(part.path, std::ios::binary);
            // An unreadable file stops the build with an NSError, and no body is set.
            if (!in) {
                Dictionary info;
                info.set(NSLocalizedDescriptionKey, Value("Unable to read the file to upload: " + part.path));
                return NSError::errorWithDomainCodeUserInfo(HTTPRequestErrorDomain, HTTPUnableToCreateRequestErrorType,
                                                            Value(std::move(info)));
            }
            data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::string type = part.contentType.empty() ? "application/octet-stream" : part.contentType;
        append(body, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + quotedName(part.key) +
                         "\"; filename=\"" + quotedName(part.fileName) + "\"\r\n");
        // The content type goes through the same quoting as the names, so a CR or LF in it cannot
        // start a new header line.
        if (!part.omitContentType) append(body, "Content-Type: " + quotedName(type) + "\r\n");
        append(body, "\r\n");
        body.insert(body.end(), data.begin(), data.end());
        append(body, "\r\n");
    }
    // The closing delimiter adds "--" after the boundary, which ends the multipart body.
    append(body, "--" + boundary + "--\r\n");
    addRequestHeaderValue("Content-Type", "multipart/form-data; charset=utf-8; boundary=" + boundary);
    setPostBody(std::move(body));
    return nullptr;
}
