/*
 * Counts one more expansion of a template reference by adding one to its context's stored
 * "_template_count".
 */
#include "Libraries/QDPageKit/NSMutableDictionary+PageKit.h"

namespace NSMutableDictionaryPageKit {

void updateAsPageTemplateContext(Dictionary& context) {
    context.set("_template_count", Value(context.get("_template_count").longLongValue() + 1));
}

}  // namespace NSMutableDictionaryPageKit
