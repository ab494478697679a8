// The context of one template reference during an expansion pass: "_template_argument"
// (the latest argument list of the reference) and "_template_count" (how many times it
// was expanded so far).
#pragma once

#include "Platform/Runtime/Value.h"

namespace NSMutableDictionaryPageKit {

// Adds one to the context's "_template_count" (absent counts as 0).
void updateAsPageTemplateContext(Dictionary& context);

}  // namespace NSMutableDictionaryPageKit
