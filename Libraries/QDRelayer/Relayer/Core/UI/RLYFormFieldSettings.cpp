/*
 * Builds a form row in one call, moving each argument into a new settings object; start may be
 * nullopt, meaning the row has no starting value.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormFieldSettings.h"

QD_IMPLEMENT_CLASS(RLYFormFieldSettings)

std::shared_ptr<RLYFormFieldSettings> RLYFormFieldSettings::labelKeyTypeStart(std::string label, std::string key,
                                                                             int type, std::optional<std::string> start) {
    auto settings = std::make_shared<RLYFormFieldSettings>();
    settings->label_ = std::move(label);
    settings->key_ = std::move(key);
    settings->type_ = type;
    settings->start_ = std::move(start);
    return settings;
}
