/*
 * Turns the item's SKUs into three lookup tables and builds one label and one value row per
 * property, then reacts to taps on the rows. processSkuData must run before
 * createSkuPropertyValueControl, because that step filters each property's values by the
 * single-value set. On each tap, controlValueChanged joins the rows' indices into a choice key and
 * looks that key up to find the SKU. It then tries every value of the other rows against the set
 * of partial keys to enable or disable it. layoutSubviews stacks the labels and rows, and
 * sizeToFit depends on it.
 */
#include "QDKapiSkuSelectionControl.h"

#include <algorithm>
#include <map>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDSkuPropSelectControl.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDKapiSkuSelectionControl, b) {
    b.selector("controlValueChanged:", &QDKapiSkuSelectionControl::controlValueChanged);
    b.readonlyProperty("selectedSku", &QDKapiSkuSelectionControl::selectedSku);
    b.readonlyProperty("unselectedPropertieNames", &QDKapiSkuSelectionControl::unselectedPropertieNames);
    b.readonlyProperty("selectedPropertyValues", &QDKapiSkuSelectionControl::selectedPropertyValues);
}

namespace {

// Partial choices are only listed for paths of this many pairs at most: a choice has one
// entry per property, and 2^n keys per SKU must stay small whatever a server sends.
constexpr size_t kSkuMaxComboPairs = 16;

// Builds one "pid:vid" entry from the two ids, using the empty text for an absent id.
std::string skuPair(const QDText& propId, const QDText& valueId) {
    return QDDataItem::textOrEmpty(propId) + ":" + QDDataItem::textOrEmpty(valueId);
}

// Returns a static empty list when there is no model or SKU section, so callers can loop without
// checking for null.
const std::vector<std::shared_ptr<QDKapiItemProperty>>& skuProperties(const QDKapiItemDetailModel* model) {
    static const std::vector<std::shared_ptr<QDKapiItemProperty>> none;
    return model && model->skuInfo ? model->skuInfo->props : none;
}

// The pairs of a path in the order of the properties, when each names a different
// property of them; otherwise as they stand.
std::vector<std::string> skuPairsInPropertyOrder(const std::string& ppath,
                                                 const std::vector<std::shared_ptr<QDKapiItemProperty>>& props) {
    // For example, props [10, 20] and path "20:3;10:1" give ["10:1", "20:3"]; a pair without ':',
    // with an unknown property id, or naming a property twice returns the split path unchanged.
    std::vector<std::string> pairs = NSString::componentsSeparatedByString(ppath, ";");
    std::map<std::string, size_t> position;
    for (size_t i = 0; i < props.size(); ++i)
        if (props[i]) position.emplace(QDDataItem::textOrEmpty(props[i]->propId), i);
    std::vector<std::pair<size_t, std::string>> placed;
    std::vector<bool> taken(props.size(), false);
    for (const auto& pair : pairs) {
        // The property id is the text before ':'; the property's index in the list is its place in
        // the result.
        auto it = position.find(pair.substr(0, pair.find(':')));
        if (pair.find(':') == std::string::npos || it == position.end() || taken[it->second]) return pairs;
        taken[it->second] = true;
        placed.emplace_back(it->second, pair);
    }
    // Sorting by property index puts the pairs in property order; the indices are distinct, so the
    // pair text never decides the order.
    std::sort(placed.begin(), placed.end());
    // A path with fewer pairs than there are properties keeps only its own pairs in order, e.g.
    // "20:3" alone stays ["20:3"], with no empty entries added.
    for (size_t i = 0; i < placed.size(); ++i) pairs[i] = placed[i].second;
    return pairs;
}

}  // namespace

// The order matters: processSkuData fills the sets that createSkuPropertyValueControl then filters
// the values by.
std::shared_ptr<QDKapiSkuSelectionControl> QDKapiSkuSelectionControl::initWithFrameItemDetail(
    const CGRect& frame, std::shared_ptr<QDKapiItemDetailModel> model) {
    auto control = std::make_shared<QDKapiSkuSelectionControl>();
    control->setFrame(frame);
    control->itemDetailModel_ = std::move(model);
    control->processSkuData();
    control->createSkuPropertyValueControl();
    return control;
}

void QDKapiSkuSelectionControl::processSkuData() {
    // All three tables are rebuilt from scratch, so calling this again after the model changes
    // drops keys that no longer apply.
    validSkuMap_.clear();
    validPropertyValueComboMap_.clear();
    validSinglePropertyValueMap_.clear();
    if (!itemDetailModel_ || !itemDetailModel_->skuInfo) return;
    const auto& props = skuProperties(itemDetailModel_.get());
    for (const auto& sku : itemDetailModel_->skuInfo->skus) {
        // SKUs out of stock or without a path take no part: their values are not offered and their
        // keys never match.
        if (!sku || sku->quantityCount() < 1 || !sku->ppath) continue;
        std::vector<std::string> pairs = skuPairsInPropertyOrder(*sku->ppath, props);
        // The key is the ordered path, the same string a full choice joins to, e.g. "10:1;20:3".
        validSkuMap_[QDDataItem::joined(pairs, ";")] = sku;
        for (const auto& pair : pairs) validSinglePropertyValueMap_.insert(pair);
        const size_t n = pairs.size();
        // A longer path still counts as a SKU and adds its single values, but it adds no partial
        // keys, so the value probes find none for it.
        if (n > kSkuMaxComboPairs) continue;
        std::vector<std::string> entries(n);
        // Each non-zero mask picks a subset of the pairs and leaves the rest empty: for
        // "10:1;20:3" this gives "10:1;", ";20:3" and "10:1;20:3". Mask 0 is skipped because a
        // probe always fills one entry.
        for (uint32_t mask = 1; mask < (1u << n); ++mask) {
            for (size_t k = 0; k < n; ++k) entries[k] = (mask & (1u << k)) ? pairs[k] : std::string();
            validPropertyValueComboMap_.insert(QDDataItem::joined(entries, ";"));
        }
    }
}

void QDKapiSkuSelectionControl::createSkuPropertyValueControl() {
    const auto& props = skuProperties(itemDetailModel_.get());
    for (const auto& property : props) {
        if (!property) continue;
        // The narrowed list is written back into the shared model, so every later reader of these
        // properties sees only values that some SKU in stock uses.
        std::vector<std::shared_ptr<QDKapiItemPropertyValue>> kept;
        for (const auto& value : property->values())
            if (value && validSinglePropertyValueMap_.count(skuPair(property->propId, value->valueId))) kept.push_back(value);
        property->setValues(std::move(kept));
    }
    // These frames are provisional; layoutSubviews places the labels and rows.
    const double width = frame().size.width;
    auto font = QDXStyleSheet::globalFont("smallFont");
    auto grey = QDXStyleSheet::globalColor("light102GrayColor");
    for (const auto& property : props) {
        // One label and one row are added per property, in order, even for a null property (an
        // empty label and an empty row), so both lists line up index by index with the properties.
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, width, kLabelHeight));
        label->setText(property ? QDDataItem::textOrEmpty(property->propName) : std::string());
        if (font) label->setFont(font);
        if (grey) label->setTextColor(grey);
        label->setBackgroundColor(UIColor::clearColor());
        addSubview(label);
        propertyLabels_.push_back(label);

        // A value's title is its alias when it has one, otherwise its name.
        std::vector<std::string> titles;
        if (property)
            for (const auto& value : property->values())
                titles.push_back(!QDDataItem::isEmpty(value->valueAlias) ? *value->valueAlias
                                                                          : QDDataItem::textOrEmpty(value->name));
        auto row = QDSkuPropSelectControl::initWithItems({});
        row->setFrame(CGRectMake(0, 0, width, kInitialRowHeight));
        row->setItems(titles);
        row->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
        // Each row reports to controlValueChanged with itself as the sender.
        row->addTargetActionForControlEvents(this, "controlValueChanged:", UIControlEventValueChanged);
        // A property with only one value is preselected, but selectedSku stays unset until
        // controlValueChanged runs.
        if (titles.size() == 1) row->setSelectedIndex(0);
        addSubview(row);
        propertyValueSegments_.push_back(row);
    }
}

// Walks the rows rather than the properties: an unchosen row, an out-of-range index or a missing
// property gives an empty entry, so the choice always has one entry per row.
std::vector<std::string> QDKapiSkuSelectionControl::currentChoice() const {
    const auto& props = skuProperties(itemDetailModel_.get());
    std::vector<std::string> choice;
    for (size_t i = 0; i < propertyValueSegments_.size(); ++i) {
        const int32_t index = propertyValueSegments_[i]->selectedIndex();
        const auto& property = i < props.size() ? props[i] : nullptr;
        if (index < 0 || !property || static_cast<size_t>(index) >= property->values().size()) {
            choice.emplace_back();
            continue;
        }
        choice.push_back(skuPair(property->propId, property->values()[static_cast<size_t>(index)]->valueId));
    }
    return choice;
}

void QDKapiSkuSelectionControl::controlValueChanged(const std::shared_ptr<NSObject>& sender) {
    const std::vector<std::string> choice = currentChoice();
    // For example, rows set to values 1 and 3 give "10:1;20:3", which names that SKU; "10:1;"
    // names none and clears the selection.
    auto found = validSkuMap_.find(QDDataItem::joined(choice, ";"));
    std::shared_ptr<QDKapiItemSku> sku = found == validSkuMap_.end() ? nullptr : found->second;
    // The event is sent only when the SKU changes, compared by pointer, and that includes a change
    // to no SKU.
    if (sku != selectedSku_) {
        selectedSku_ = sku;
        sendActionsForControlEvents(UIControlEventValueChanged);
    }
    const auto& props = skuProperties(itemDetailModel_.get());
    for (size_t i = 0; i < propertyValueSegments_.size() && i < props.size(); ++i) {
        const auto& row = propertyValueSegments_[i];
        // The row just tapped keeps its enabled states; a nil sender updates every row.
        if (row == sender || !props[i]) continue;
        const auto& values = props[i]->values();
        for (size_t j = 0; j < values.size(); ++j) {
            std::vector<std::string> probe = choice;
            // Each value is tried in this row's slot with the other rows as chosen: choice "10:1;"
            // probed with "20:4" becomes "10:1;20:4", which is enabled only if an in-stock SKU
            // produced that key.
            probe[i] = skuPair(props[i]->propId, values[j]->valueId);
            row->setEnabledForIndex(validPropertyValueComboMap_.count(QDDataItem::joined(probe, ";")) > 0,
                                    static_cast<int32_t>(j));
        }
    }
}

// Reads the rows' indices directly, so a preselected single value counts as chosen even before
// controlValueChanged runs.
std::vector<std::string> QDKapiSkuSelectionControl::unselectedPropertieNames() const {
    const auto& props = skuProperties(itemDetailModel_.get());
    std::vector<std::string> names;
    for (size_t i = 0; i < propertyValueSegments_.size(); ++i)
        if (propertyValueSegments_[i]->selectedIndex() < 0)
            names.push_back(i < props.size() && props[i] ? QDDataItem::textOrEmpty(props[i]->propName) : std::string());
    return names;
}

std::string QDKapiSkuSelectionControl::choosePrompt(const QDKapiSkuSelectionControl* control) {
    // The names are joined with "," and no space; with a null control only the prefix and its
    // space remain.
    return std::string("请选择 ") + QDDataItem::joined(control ? control->unselectedPropertieNames() : std::vector<std::string>(), ",");
}

std::vector<std::string> QDKapiSkuSelectionControl::selectedPropertyValues() const {
    std::vector<std::string> titles;
    // Empty unless a whole SKU is chosen, even if some rows already have values.
    if (!selectedSku_) return titles;
    for (const auto& row : propertyValueSegments_) titles.push_back(row->selectedTitle().value_or(""));
    return titles;
}

void QDKapiSkuSelectionControl::layoutSubviews() {
    // Each row first gets a very tall frame so sizeToFit can measure its wrapped height, then it
    // moves below its label; e.g. a label at 0 and a row at 24 that is 30 high put the next label
    // at 64.
    UIControl::layoutSubviews();
    const double width = bounds().size.width;
    double y = 0;
    for (size_t i = 0; i < propertyValueSegments_.size(); ++i) {
        if (i < propertyLabels_.size()) propertyLabels_[i]->setFrame(CGRectMake(0, y, width, kLabelHeight));
        const auto& row = propertyValueSegments_[i];
        row->setFrame(CGRectMake(0, 0, width, kMeasureHeight));
        row->sizeToFit();
        const double height = row->frame().size.height;
        row->setFrame(CGRectMake(0, y + kRowOffset, width, height));
        y = y + kRowOffset + height + kPropertySpacing;
    }
}

void QDKapiSkuSelectionControl::sizeToFit() {
    // Lays out first so the last row's frame is current; only the height changes, and it ends at
    // that row's bottom.
    layoutSubviews();
    if (propertyValueSegments_.empty()) return;
    CGRect f = frame();
    const CGRect last = propertyValueSegments_.back()->frame();
    f.size.height = last.origin.y + last.size.height;
    setFrame(f);
}
