// A request that sends form fields and files: the form request of the HTTP client.
//
// Without fields or files it is a plain GET (put a query in the URL). With fields it
// becomes a POST (unless another method was set) whose body is
//   - "application/x-www-form-urlencoded; charset=utf-8": key=value pairs joined with
//     "&", each percent-escaped in stringEncoding() (only A-Z a-z 0-9 - . _ ~ stay), or
//   - "multipart/form-data; charset=utf-8; boundary=..." once a file part is present
//     (or setPostFormat(MultipartFormData)): one part per field in the order added,
//     then one per file with its field name, file name and content type
//     ("application/octet-stream" when none is given; addDataWithFileNameForKey
//     writes a part without a Content-Type line).
// Field names and file names are written into the part headers with '"', CR and LF
// escaped (%22, %0D, %0A), so no name can add a header or a part.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Network/HTTPRequest.h"

class FormDataRequest : public HTTPRequest {
    QD_CLASS(FormDataRequest, HTTPRequest)
public:
    enum PostFormat { URLEncodedPostFormat = 0, MultipartFormDataPostFormat = 1 };

    struct FilePart {
        std::string key;
        std::string fileName;
        std::string contentType;
        Bytes data;
        std::string path;  // read when the request starts, when data is not given
        bool omitContentType = false;  // the part header carries no Content-Type line
    };

    FormDataRequest() = default;
    explicit FormDataRequest(std::shared_ptr<NSURL> url) : HTTPRequest(std::move(url)) {}
    static std::shared_ptr<FormDataRequest> requestWithURL(std::shared_ptr<NSURL> url);

    // A field; a value that is not text is sent as its description ("5"), nil as "".
    void addPostValueForKey(const Value& value, std::string key);
    // Replaces every field of that name.
    void setPostValueForKey(const Value& value, std::string key);
    void addDataWithFileNameAndContentTypeForKey(Bytes data, std::string fileName, std::string contentType, std::string key);
    void setDataWithFileNameAndContentTypeForKey(Bytes data, std::string fileName, std::string contentType, std::string key);
    // A file part whose header names no content type at all.
    void addDataWithFileNameForKey(Bytes data, std::string fileName, std::string key);
    // A file read from disk when the request starts; an unreadable file fails the request.
    void addFileWithFileNameAndContentTypeForKey(std::string path, std::string fileName, std::string contentType,
                                                 std::string key);

    const std::vector<std::pair<std::string, std::string>>& postValues() const { return postValues_; }
    const std::vector<FilePart>& fileParts() const { return fileParts_; }
    PostFormat postFormat() const { return postFormat_; }
    void setPostFormat(PostFormat format) { postFormat_ = format; }
    NSStringEncoding stringEncoding() const { return stringEncoding_; }
    void setStringEncoding(NSStringEncoding encoding) { stringEncoding_ = encoding; }

    // Percent-escapes a text for a form body or query: its bytes in the encoding, with
    // only A-Z a-z 0-9 - . _ ~ left as they are.
    static std::string encodeURLComponent(std::string_view text, NSStringEncoding encoding = NSUTF8StringEncoding);

protected:
    std::shared_ptr<NSError> buildPostBody() override;

private:
    std::vector<std::pair<std::string, std::string>> postValues_;
    std::vector<FilePart> fileParts_;
    PostFormat postFormat_ = URLEncodedPostFormat;
    NSStringEncoding stringEncoding_ = NSUTF8StringEncoding;
};
