/*
 * Loads a paged table's data one page at a time and turns each answer into table rows or sections
 * plus item objects. loadMore builds the next page's URL from the table's pagination settings. The
 * answer is parsed in the background into a record of rows, item objects and counts, which is
 * installed on the table only if its generation is still current. While parses run, delegates that
 * take a stable flag are marked unstable, and they are marked stable again once the last running
 * parse ends.
 */
#include "Libraries/QDPageKit/QDPagePaginationDataModel.h"

#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"

QD_REGISTER_CLASS(QDPagePaginationDataModel, b) {
    b.readonlyProperty("dataExpirationAge", &QDPagePaginationDataModel::dataExpirationAge);
}

namespace {

constexpr const char* kPaginationRowItemsKey = "_row_items";
constexpr const char* kPaginationSuffix = "@page";

// A template that is not a dictionary gives no object; otherwise the data fills a copy of the
// template under the @page suffix.
std::shared_ptr<NSObject> paginationObjectFromTemplate(const Value& objectTemplate, const Value& data) {
    auto& body = objectTemplate.dictionaryPtr();
    if (!body) return nullptr;
    return NSDictionaryPageView::toObject(NSDictionaryPageView::updateWithPageDataLocationSuffix(*body, data, kPaginationSuffix));
}

}  // namespace

std::shared_ptr<QDPagePaginationDataModel> QDPagePaginationDataModel::initWithPageTableDataExpirationAge(
    std::shared_ptr<QDPageTable> pageTable, double age) {
    auto model = std::make_shared<QDPagePaginationDataModel>();
    model->pageTable_ = std::move(pageTable);
    model->dataExpirationAge_ = age;
    return model;
}

// Fills the URL's page parameters with the same data filling used for templates, passing pageNo
// and pageSize as strings; next page 3 with page size 20 passes "3" and "20". A non-string result
// gives nullopt.
std::optional<std::string> QDPagePaginationDataModel::getRequestURLWithPaginationDataURLNextPagePageSize(
    const std::string& url, int nextPage, int pageSize) {
    Dictionary holder{{"url", url}};
    auto data = Value::dictionary({{"pageNo", std::to_string(nextPage)}, {"pageSize", std::to_string(pageSize)}});
    auto filled = NSDictionaryPageView::updateWithPageDataLocationSuffix(holder, data);
    const Value requestURL = filled.get("url");
    if (auto text = requestURL.stringPtr()) return *text;
    return std::nullopt;
}

void QDPagePaginationDataModel::loadMore(unsigned cachePolicy, bool) {
    if (isLoading()) cancel();
    std::optional<std::string> url;
    const auto& table = pageTable_;
    // Always asks for the page after the table's current one.
    if (table && table->paginationDataURL())
        url = getRequestURLWithPaginationDataURLNextPagePageSize(*table->paginationDataURL(), table->currentPage() + 1,
                                                                 table->pageSize());
    // Everything the parse relies on must be present: a URL, a dictionary row template, and
    // non-empty key paths for the total count and the item list. If anything is missing the load
    // fails at once with QDPaginationDataError and no request is sent.
    const bool usable = url && !url->empty() && table->paginationTemplate().isDictionary() &&
                        table->totalCountKeyPath() && !table->totalCountKeyPath()->empty() &&
                        table->paginationDataKeyPath() && !table->paginationDataKeyPath()->empty();
    if (!usable) {
        didFailLoadWithError(QDPageParsing::pageKitError("QDPaginationDataError"));
        return;
    }
    setLoadedFromCache(QDPageParsing::sendRawDataRequest(*url, requestDelegate(), cachePolicy, dataExpirationAge_));
}

bool QDPagePaginationDataModel::isOutdated() const { return QDPageParsing::isOutdated(*this, dataExpirationAge_); }

namespace {

// The delegates that take the stable flag, as they are on the main thread.
std::vector<std::shared_ptr<NSObject>> paginationStabledDelegates(const std::vector<std::shared_ptr<ModelDelegate>>& delegates) {
    std::vector<std::shared_ptr<NSObject>> found;
    for (const auto& delegate : delegates) {
        auto object = std::dynamic_pointer_cast<NSObject>(delegate);
        if (object && object->respondsToSelector("setIsStatusStabled:")) found.push_back(object);
    }
    return found;
}

void paginationSendStabled(const std::vector<std::shared_ptr<NSObject>>& receivers, bool stabled) {
    for (const auto& receiver : receivers) receiver->performSelectorWithObject("setIsStatusStabled:", stabled);
}

}  // namespace

// Queries the delegates again on each call, unlike the parse, which uses the list taken when its
// answer arrived.
void QDPagePaginationDataModel::markedStabledStatus(bool stabled) {
    paginationSendStabled(paginationStabledDelegates(delegates()), stabled);
}

void QDPagePaginationDataModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    auto generation = generation_.next();
    auto keep = self<QDPagePaginationDataModel>();
    auto receivers = paginationStabledDelegates(delegates());
    // Incremented before the parse starts and decremented only in the returned closure, so the
    // count spans each whole parse.
    ++parsesRunning_;
    QDPageParsing::parseInBackground([keep, request, generation, receivers] {
        // The flag is the receivers' own, safe to set from the parsing thread.
        paginationSendStabled(receivers, false);
        auto install = keep->handleRequestDidFinishLoadInBackground(request, generation);
        return std::function<void()>([keep, receivers, install = std::move(install)] {
            // Whatever became of the answer (merged, unreadable, overtaken by a newer one), the
            // screens are stable again once no parse of this model runs: a parse that started
            // after another's end had set the flag must not leave the table without sections.
            if (--keep->parsesRunning_ == 0) {
                paginationSendStabled(receivers, true);
                // Also reaches delegates added since the answer arrived, which the captured
                // receivers would miss.
                keep->markedStabledStatus(true);
            }
            if (install) install();
        });
    });
}

std::function<void()> QDPagePaginationDataModel::handleRequestDidFinishLoadInBackground(
    const std::shared_ptr<URLRequest>& request, unsigned generation) {
    auto keep = self<QDPagePaginationDataModel>();
    auto answer = QDPageParsing::parseJSONAnswer(request);
    if (!answer) {
        QDPageParsing::removeCachedURL(request->cacheKey());
        auto error = QDPageParsing::pageKitError("QDPaginationDataError");
        return [keep, request, error, generation] {
            if (keep->generation_.isCurrent(generation)) keep->QDURLRequestModel::requestDidFailLoadWithError(request, error);
        };
    }
    const auto& table = *pageTable_;
    Record record;
    // The record is for the next page; the table's own page number changes only when the record is
    // installed.
    record.currentPage = table.currentPage() + 1;
    Dictionary empty;
    // An answer that is not a dictionary reads as an empty document, so it yields no items.
    const Dictionary& document = answer->dictionaryPtr() ? *answer->dictionaryPtr() : empty;
    record.totalCount = NSDictionaryPageView::getValueForKeyPath(document, table.totalCountKeyPath().value_or("")).integerValue();
    auto items = NSDictionaryPageView::getValueForKeyPath(document, table.paginationDataKeyPath().value_or(""));
    const size_t count = items.isArray() ? items.count() : 0;
    // Puts rowItemRate items in each row, at least 1; 7 items at rate 3 make rows of 3, 3 and 1.
    const size_t rate = size_t(std::max(1, table.rowItemRate()));
    const Value itemTemplate = table.itemObjectTemplate();
    for (size_t start = 0; start < count; start += rate) {
        const size_t end = std::min(start + rate, count);
        Value group;
        if (rate == 1) {
            group = items[start];
        } else {
            Array members;
            for (size_t i = start; i < end; ++i) members.push_back(items[i]);
            group = Value::dictionary({{kPaginationRowItemsKey, Value(std::move(members))}});
        }
        auto row = paginationObjectFromTemplate(table.paginationTemplate(), group);
        if (!row) continue;
        record.rowItems.push_back(row);
        // Item objects come only from groups that carry a _row_items array. At rate 1 the raw item
        // is the group, so no item objects are made unless the item has such an array of its own.
        auto groupItems = group[kPaginationRowItemsKey];
        if (!itemTemplate.isDictionary() || !groupItems.isArray()) continue;
        for (size_t i = 0; i < groupItems.count(); ++i) {
            // Each group member is wrapped as a one-element _row_items list, so the item template
            // gets the same shape of data as a row with a single member.
            auto data = Value::dictionary({{kPaginationRowItemsKey, Value::array({groupItems[i]})}});
            if (auto object = paginationObjectFromTemplate(itemTemplate, data)) record.itemObjects.push_back(object);
        }
    }
    return [keep, request, generation, record = std::move(record)]() mutable {
        if (keep->generation_.isCurrent(generation)) keep->callSuperRequestDidFinishLoad(request, std::move(record));
    };
}

void QDPagePaginationDataModel::callSuperRequestDidFinishLoad(const std::shared_ptr<URLRequest>& request, Record record) {
    // Marks the table's pagination as loaded and stores the total and page number. Sections and
    // rows are appended; a row object that is neither is dropped.
    auto& table = *pageTable_;
    table.setPaginationDataLoaded(true);
    table.setTotalCount(record.totalCount);
    table.setCurrentPage(record.currentPage);
    for (const auto& row : record.rowItems) {
        if (auto section = std::dynamic_pointer_cast<QDTableSection>(row)) table.addSection(section);
        else if (auto tableRow = std::dynamic_pointer_cast<QDTableRow>(row)) table.addRow(tableRow);
    }
    // Page 1 starts a fresh item list, and each later page appends to it.
    if (table.currentPage() == 1) itemObjectList_.clear();
    itemObjectList_.insert(itemObjectList_.end(), record.itemObjects.begin(), record.itemObjects.end());
    markedStabledStatus(true);
    QDURLRequestModel::requestDidFinishLoad(request);
}
