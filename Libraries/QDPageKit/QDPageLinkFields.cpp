/*
 * Takes the transition style from the global UI object at construction and builds the tracking
 * dictionary from the page code and the JSON extra info.
 */
#include "Libraries/QDPageKit/QDPageLinkFields.h"

#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Platform/Runtime/JSON.h"

QDPageLinkFields::QDPageLinkFields() : transitionStyle_(int(QDGlobal::globalObject()->defaultTransitionStyle())) {}

Value QDPageLinkFields::dataForUserTrack() const {
    Dictionary data;
    if (pageTrackCode_ && !pageTrackCode_->empty()) data.set("_pageName_", Value(*pageTrackCode_));
    // Extra info that fails to parse, or is not a JSON object, adds nothing.
    if (trackExtraInfo_)
        if (auto extra = JSON::parse(*trackExtraInfo_); extra.ok())
            if (auto& members = extra.value().dictionaryPtr())
                for (const auto& [key, value] : *members) data.set(key, value);
    return Value(data);
}
