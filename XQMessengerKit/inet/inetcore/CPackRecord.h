// Declarative protocol records: one codec serves every record.
//
// A record (or nested structure) is a plain struct that lists its fields in
// wire order with their tags and the minimum count a reader requires:
//
//   struct SMsgItem {
//       uint8_t type = 0;
//       std::string content;
//       static constexpr auto layout() {
//           return PackLayout(2, PackField<FT_UINT8>(&SMsgItem::type), PackField<FT_STRING>(&SMsgItem::content));
//       }
//   };
//
// The tag is checked against the member's C++ type at compile time. Fields
// past the minimum form the optional tail: each is read only when the count
// byte reaches it. Writers always send every listed field. A string field may
// carry a length limit: a longer text is sent empty, never cut.
//
// Wire forms: uint8_t tag 2, int32_t 5, uint32_t 6, int64_t 7, uint64_t 8,
// double 13, std::string 0x40 (4-byte length), VECTOR<T> 0x50 + element tag
// (4-byte count, elements without tags), a nested structure 9 (its own count
// byte and tagged fields).
//
// Reading a top-level record (unpackBody) stops after the known fields;
// reading a nested structure skips the unknown ones so that what follows
// lines up.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "XQMessengerKit/inet/inetcore/CPackData.h"
#include "XQMessengerKit/inet/inetcore/cow_struct.h"

template <class T>
concept PackStruct = requires { T::layout(); };

template <class T>
struct PackTraits;

template <class T, uint8_t Tag, int Width>
struct PackScalarTraits {
    static constexpr uint8_t tag = Tag;
    static constexpr size_t minSize = Width;
    static size_t size(const T&) { return Width; }
};

template <>
struct PackTraits<uint8_t> : PackScalarTraits<uint8_t, FT_UINT8, 1> {
    static void write(CPackData& p, uint8_t v) { p.writeU8(v); }
    static void read(CPackData& p, uint8_t& v) { v = p.readU8(); }
};
template <>
struct PackTraits<int32_t> : PackScalarTraits<int32_t, FT_INT32, 4> {
    static void write(CPackData& p, int32_t v) { p.writeI32(v); }
    static void read(CPackData& p, int32_t& v) { v = p.readI32(); }
};
template <>
struct PackTraits<uint32_t> : PackScalarTraits<uint32_t, FT_UINT32, 4> {
    static void write(CPackData& p, uint32_t v) { p.writeU32(v); }
    static void read(CPackData& p, uint32_t& v) { v = p.readU32(); }
};
template <>
struct PackTraits<int64_t> : PackScalarTraits<int64_t, FT_INT64, 8> {
    static void write(CPackData& p, int64_t v) { p.writeI64(v); }
    static void read(CPackData& p, int64_t& v) { v = p.readI64(); }
};
template <>
struct PackTraits<uint64_t> : PackScalarTraits<uint64_t, FT_UINT64, 8> {
    static void write(CPackData& p, uint64_t v) { p.writeU64(v); }
    static void read(CPackData& p, uint64_t& v) { v = p.readU64(); }
};
template <>
struct PackTraits<double> : PackScalarTraits<double, FT_DOUBLE, 8> {
    static void write(CPackData& p, double v) { p.writeDouble(v); }
    static void read(CPackData& p, double& v) { v = p.readDouble(); }
};
template <>
struct PackTraits<std::string> {
    static constexpr uint8_t tag = FT_STRING;
    static constexpr size_t minSize = 4;
    static size_t size(const std::string& v) { return 4 + v.size(); }
    static void write(CPackData& p, const std::string& v) { p.writeString(v); }
    static void read(CPackData& p, std::string& v) { v = p.readString(); }
};

template <PackStruct R>
size_t packedStructSize(const R& r);
template <PackStruct R>
void writeStruct(CPackData& p, const R& r);
template <PackStruct R>
void readStruct(CPackData& p, R& r);

template <PackStruct T>
struct PackTraits<T> {
    static constexpr uint8_t tag = FT_STRUCT;
    static constexpr size_t minSize = 1;
    static size_t size(const T& v) { return packedStructSize(v); }
    static void write(CPackData& p, const T& v) { writeStruct(p, v); }
    static void read(CPackData& p, T& v) { readStruct(p, v); }
};

template <class E>
struct PackTraits<VECTOR<E>> {
    static_assert(PackTraits<E>::tag != FT_VECTOR, "lists of lists are not part of the protocol");
    static constexpr uint8_t tag = FT_VECTOR;
    static constexpr uint8_t elementTag = PackTraits<E>::tag;
    static constexpr size_t minSize = 4;
    static size_t size(const VECTOR<E>& v) {
        size_t n = 4;
        for (const E& e : v) n += PackTraits<E>::size(e);
        return n;
    }
    static void write(CPackData& p, const VECTOR<E>& v) {
        if (v.size() > UINT32_MAX) throw PACKRETCODE(PACK_SYSTEM_ERROR);
        p.writeU32(uint32_t(v.size()));
        for (const E& e : v) PackTraits<E>::write(p, e);
    }
    static void read(CPackData& p, VECTOR<E>& v) {
        uint32_t count = p.readU32();
        if (count > kMaxListCount) throw PACKRETCODE(PACK_LENGTH_ERROR);
        std::vector<E>& items = v.mutableItems();
        // Reserve no more elements than the remaining bytes can hold.
        items.reserve(items.size() + std::min<size_t>(count, p.inRemaining() / PackTraits<E>::minSize));
        for (uint32_t i = 0; i < count; ++i) {
            E e{};
            PackTraits<E>::read(p, e);
            items.push_back(std::move(e));
        }
    }
};

// One field of a layout: its tag, the member, and for strings an optional
// length limit (0: none) above which the text is sent empty.
template <uint8_t Tag, size_t MaxLength, class R, class T>
struct PackFieldSpec {
    T R::*member;
};

template <uint8_t Tag, size_t MaxLength = 0, class R, class T>
constexpr auto PackField(T R::*member) {
    static_assert(PackTraits<T>::tag == Tag, "the tag does not match the member's type");
    static_assert(MaxLength == 0 || Tag == FT_STRING, "only strings take a length limit");
    return PackFieldSpec<Tag, MaxLength, R, T>{member};
}

template <class... Fields>
struct PackLayoutSpec {
    uint8_t minCount;
    std::tuple<Fields...> fields;
    static constexpr size_t known = sizeof...(Fields);
};

template <class... Fields>
constexpr auto PackLayout(uint8_t minCount, Fields... fields) {
    static_assert(sizeof...(Fields) <= 255);
    return PackLayoutSpec<Fields...>{minCount, {fields...}};
}

namespace packdetail {

template <uint8_t Tag, size_t MaxLength, class R, class T>
const T& sentValue(const R& r, PackFieldSpec<Tag, MaxLength, R, T> f) {
    if constexpr (MaxLength != 0) {
        static const std::string empty;
        if ((r.*f.member).size() > MaxLength) return empty;
    }
    return r.*f.member;
}

template <uint8_t Tag, size_t MaxLength, class R, class T>
size_t fieldSize(const R& r, PackFieldSpec<Tag, MaxLength, R, T> f) {
    return (Tag == FT_VECTOR ? 2 : 1) + PackTraits<T>::size(sentValue(r, f));
}

template <uint8_t Tag, size_t MaxLength, class R, class T>
void writeField(CPackData& p, const R& r, PackFieldSpec<Tag, MaxLength, R, T> f) {
    p.writeU8(Tag);
    if constexpr (Tag == FT_VECTOR) p.writeU8(PackTraits<T>::elementTag);
    PackTraits<T>::write(p, sentValue(r, f));
}

template <uint8_t Tag, size_t MaxLength, class R, class T>
void readField(CPackData& p, R& r, PackFieldSpec<Tag, MaxLength, R, T> f) {
    CFieldType type = p.readFieldType();
    // Strings and lists compare only the high nibble; a list's element
    // descriptor is not compared.
    if (type.type != Tag) throw PACKRETCODE(PACK_TYPEMATCH_ERROR);
    PackTraits<T>::read(p, r.*f.member);
}

}  // namespace packdetail

// Size of the structure's body (count byte and fields).
template <PackStruct R>
size_t packedStructSize(const R& r) {
    constexpr auto layout = R::layout();
    return std::apply([&](auto... f) { return size_t(1) + (size_t(0) + ... + packdetail::fieldSize(r, f)); },
                      layout.fields);
}

// Writes the count byte and every field.
template <PackStruct R>
void writeStruct(CPackData& p, const R& r) {
    constexpr auto layout = R::layout();
    p.writeU8(uint8_t(layout.known));
    std::apply([&](auto... f) { (packdetail::writeField(p, r, f), ...); }, layout.fields);
}

// Reads the count byte and the known fields; with skipUnknown the fields past
// the known ones are skipped. Throws PACKRETCODE.
template <PackStruct R>
void readStructFields(CPackData& p, R& r, bool skipUnknown) {
    constexpr auto layout = R::layout();
    const uint8_t count = p.readU8();
    if (count < layout.minCount) throw PACKRETCODE(PACK_LENGTH_ERROR);
    size_t index = 0;
    std::apply(
        [&](auto... f) {
            (void)((index < count ? (packdetail::readField(p, r, f), ++index, true) : false) && ...);
        },
        layout.fields);
    if (skipUnknown) {
        for (size_t i = layout.known; i < count; ++i) p.PeekField();
    }
}

// Reads a nested structure: known fields, then the unknown ones skipped. Throws PACKRETCODE.
template <PackStruct R>
void readStruct(CPackData& p, R& r) {
    readStructFields(p, r, true);
}

// A structure packed on its own into a string (the body of a string field
// that carries an inner record). Empty when packing fails.
template <PackStruct R>
std::string packStruct(const R& r) {
    std::string out;
    try {
        out.reserve(packedStructSize(r));
        CPackData p;
        p.setOutBuffer(out);
        writeStruct(p, r);
    } catch (...) {
        out.clear();
    }
    return out;
}

// Reads a structure packed on its own; 0 or the decoder's code.
template <PackStruct R>
int unpackStruct(R& r, const std::string& in) {
    try {
        CPackData p;
        p.setInBuffer(in);
        readStruct(p, r);
        return PACK_RIGHT;
    } catch (const PACKRETCODE& e) {
        return e.code();
    } catch (...) {
        return PACK_SYSTEM_ERROR;
    }
}

// Base of the top-level records (request, response and notify bodies).
template <class R>
struct CPackRecord {
    // Writes the body into out (cleared first); out is left empty when packing fails.
    void packBody(std::string& out) const {
        const R& self = static_cast<const R&>(*this);
        out.clear();
        try {
            out.reserve(packedStructSize(self));
            CPackData p;
            p.setOutBuffer(out);
            writeStruct(p, self);
        } catch (...) {
            out.clear();
        }
    }
    // The body as packBody writes it (empty when packing fails).
    std::string packedBody() const {
        std::string out;
        packBody(out);
        return out;
    }
    // Reads the body: 0, or 3, 5, 6, 7. Fields read before a failure keep their new values.
    int unpackBody(const std::string& in) {
        try {
            CPackData p;
            p.setInBuffer(in);
            readStructFields(p, static_cast<R&>(*this), false);
            return PACK_RIGHT;
        } catch (const PACKRETCODE& e) {
            return e.code();
        } catch (...) {
            return PACK_SYSTEM_ERROR;
        }
    }
    bool operator==(const CPackRecord&) const = default;
};
