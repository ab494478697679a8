// The passenger certificate types ("certificatetype.json" of the main bundle: a list of
// {"id": number, "name"}), read when the table is made and never reloaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "Platform/Runtime/NSObject.h"

class QDTripCertificateTypeHelper : public NSObject {
    QD_CLASS(QDTripCertificateTypeHelper, NSObject)
public:
    // The name of a type the table does not know.
    static constexpr const char* kOtherName = "其他";

    static std::shared_ptr<QDTripCertificateTypeHelper> getInstance();
    // A table over the resource file.
    QDTripCertificateTypeHelper();
    // A table over the given list of type objects instead.
    explicit QDTripCertificateTypeHelper(const Value& types);

    // The type objects in file order (what the certificate pickers list); an empty list
    // when the file could not be read. Shared: read it, do not change it.
    Value getCertificateTypeArray() const { return certificateArray_; }
    // The type's name, or "其他".
    std::string getCertificateNameBy(int64_t type) const;

private:
    Value certificateArray_ = Value::array();
    std::unordered_map<int64_t, std::string> certificateDic_;
};
