/*
 * Keeps the process-wide chain of view post-processing setters in a function-local static vector,
 * so the chain exists on first use whatever the order of static initialization; setters are
 * appended in the order added, and the base setter does nothing.
 */
#include "Libraries/QDPageKit/QDViewItemAttributeSetter.h"

#include "Libraries/QDPageKit/QDViewItem.h"

QD_IMPLEMENT_CLASS(QDViewItemAttributeSetter)

namespace {

std::vector<std::shared_ptr<QDViewItemAttributeSetter>>& viewItemAttributeSetters() {
    static std::vector<std::shared_ptr<QDViewItemAttributeSetter>> chain;
    return chain;
}

}  // namespace

void QDViewItemAttributeSetter::addAttributeSetter(std::shared_ptr<QDViewItemAttributeSetter> setter) {
    // A null setter is dropped here, so whoever walks the chain meets no null entries.
    if (setter) viewItemAttributeSetters().push_back(std::move(setter));
}

const std::vector<std::shared_ptr<QDViewItemAttributeSetter>>& QDViewItemAttributeSetter::attributeSetterChain() {
    return viewItemAttributeSetters();
}

void QDViewItemAttributeSetter::removeAllAttributeSettersForTesting() { viewItemAttributeSetters().clear(); }

void QDViewItemAttributeSetter::setViewAttributeViewItem(const std::shared_ptr<UIView>&, QDViewItem&) {}
