// How the payment kit's models are described.
//
// Fields: SP_PROPERTY(Type, name, setName) declares a property read with name()
// and written with setName(value); SP_READONLY_PROPERTY(Type, name) only the
// getter (the class's constructor fills it). Both leave the following members private.
//
// Readings: an answer of the payment service is a JSON object. Each answer
// model and each record nested in one lists, in an SPFieldTable, which key fills
// which field and how its value is read (as is, exact true, not false, truth
// value, a card-type reading, a nested record or a list of them). A model reads
// an answer by running its base class's table, then its own. Where the same
// record is read differently by different answers, each answer takes a copy of
// the record's table with some keys left out (`without`) or a different
// card-type reading.
//
// Values of another JSON type than expected never fail: a key compared with a
// word ("true", "false", "debit", "credit", "reduce") reads a JSON boolean as the
// text "true" or "false" and a number as its decimal text; anything else (null,
// objects, arrays) counts as a different word. A nested record needs an object
// and a list an array; other values count as missing, as do list elements that
// are not objects.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Runtime/Value.h"

#define SP_PROPERTY(Type, name, setter)                     \
public:                                                     \
    const Type& name() const { return name##_; }            \
    void setter(Type value) { name##_ = std::move(value); } \
                                                            \
private:                                                    \
    Type name##_ {}

#define SP_READONLY_PROPERTY(Type, name)         \
public:                                          \
    const Type& name() const { return name##_; } \
                                                 \
private:                                         \
    Type name##_ {}

// The two ways a "cardtype" text becomes a card type.
enum class SPCardTypeReading {
    ThreeWay,  // "debit" 0, "credit" 1, anything else or missing 2
    TwoWay,    // "debit" 0, anything else or missing 1
};

namespace SPReading {

// The value as a text to compare: a string itself, a JSON boolean "true" or
// "false", a number its decimal text; nothing for any other value.
std::optional<std::string> comparableText(const Value& value);
// As is: a string, or the text of a number or a boolean; empty for anything else.
std::string text(const Value& value);
// YES only for "true".
bool exactTrue(const Value& value);
// YES unless "false" (a missing key gives YES).
bool notFalse(const Value& value);
// The platform's boolean reading of a number or a string; NO for anything else.
bool truthValue(const Value& value);
int32_t cardType(const Value& value, SPCardTypeReading reading);
// 1 for "reduce" (an amount taken off), else 0.
int32_t preferentialType(const Value& value);

}  // namespace SPReading

template <class M>
class SPFieldTable {
public:
    // Reads the value found at the entry's key (nil when the key is missing) into the model.
    using Reader = std::function<void(M&, const Value&)>;
    struct Entry {
        std::string key;
        Reader read;
    };

    SPFieldTable& text(std::string M::*field, std::string key) {
        return add(std::move(key), [field](M& m, const Value& v) { m.*field = SPReading::text(v); });
    }
    SPFieldTable& exactTrue(bool M::*field, std::string key) {
        return add(std::move(key), [field](M& m, const Value& v) { m.*field = SPReading::exactTrue(v); });
    }
    SPFieldTable& notFalse(bool M::*field, std::string key) {
        return add(std::move(key), [field](M& m, const Value& v) { m.*field = SPReading::notFalse(v); });
    }
    SPFieldTable& truthValue(bool M::*field, std::string key) {
        return add(std::move(key), [field](M& m, const Value& v) { m.*field = SPReading::truthValue(v); });
    }
    SPFieldTable& cardType(int32_t M::*field, std::string key, SPCardTypeReading reading) {
        return add(std::move(key), [field, reading](M& m, const Value& v) { m.*field = SPReading::cardType(v, reading); });
    }
    SPFieldTable& preferentialType(int32_t M::*field, std::string key) {
        return add(std::move(key), [field](M& m, const Value& v) { m.*field = SPReading::preferentialType(v); });
    }

    // A record read with its own table, made only when the key holds an object.
    template <class R>
    SPFieldTable& record(std::shared_ptr<R> M::*field, std::string key, SPFieldTable<R> form) {
        return add(std::move(key), [field, form = std::move(form)](M& m, const Value& v) {
            if (v.isDictionary()) m.*field = form.make(v);
        });
    }

    // One record per object of the array, in order; an empty list when the key is missing.
    template <class R>
    SPFieldTable& list(std::vector<std::shared_ptr<R>> M::*field, std::string key, SPFieldTable<R> form) {
        return add(std::move(key), [field, form = std::move(form)](M& m, const Value& v) { m.*field = form.makeList(v); });
    }

    // The same, but no list at all unless the key holds an array.
    template <class R>
    SPFieldTable& optionalList(std::optional<std::vector<std::shared_ptr<R>>> M::*field, std::string key,
                               SPFieldTable<R> form) {
        return add(std::move(key), [field, form = std::move(form)](M& m, const Value& v) {
            if (v.isArray()) m.*field = form.makeList(v);
        });
    }

    // The texts at elementKey of the array's objects (objects without it are
    // skipped); no list unless the key holds an array.
    SPFieldTable& textList(std::optional<std::vector<std::string>> M::*field, std::string key, std::string elementKey) {
        return add(std::move(key), [field, elementKey = std::move(elementKey)](M& m, const Value& v) {
            if (!v.isArray()) return;
            std::vector<std::string> texts;
            for (const Value& e : *v.arrayPtr())
                if (e.isDictionary())
                    if (const Value* t = e.dictionaryPtr()->find(elementKey)) texts.push_back(SPReading::text(*t));
            m.*field = std::move(texts);
        });
    }

    // A copy without the entries of the given keys.
    SPFieldTable without(std::initializer_list<std::string_view> keys) const {
        SPFieldTable copy;
        for (const Entry& e : entries_) {
            bool dropped = false;
            for (std::string_view k : keys) dropped = dropped || e.key == k;
            if (!dropped) copy.entries_.push_back(e);
        }
        return copy;
    }

    // Fills the model from an answer object; anything but an object reads as an empty one.
    void read(M& model, const Value& data) const {
        static const Value kMissing;
        const Dictionary* d = data.isDictionary() ? data.dictionaryPtr().get() : nullptr;
        for (const Entry& e : entries_) {
            const Value* v = d ? d->find(e.key) : nullptr;
            e.read(model, v ? *v : kMissing);
        }
    }

    std::shared_ptr<M> make(const Value& data) const {
        auto m = std::make_shared<M>();
        read(*m, data);
        return m;
    }

    std::vector<std::shared_ptr<M>> makeList(const Value& array) const {
        std::vector<std::shared_ptr<M>> out;
        if (!array.isArray()) return out;
        for (const Value& e : *array.arrayPtr())
            if (e.isDictionary()) out.push_back(make(e));
        return out;
    }

    const std::vector<Entry>& entries() const { return entries_; }

private:
    SPFieldTable& add(std::string key, Reader read) {
        entries_.push_back(Entry{std::move(key), std::move(read)});
        return *this;
    }

    std::vector<Entry> entries_;
};
