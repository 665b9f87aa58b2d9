// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/files/paged_select.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QCoro::Task<Json> selectInPages(std::function<TableQuery()> base, QString key, QString secondKey, int pageSize)
{
    const int size = std::max(2, pageSize);
    const std::string keyName = toStd(key);
    const std::string secondName = toStd(secondKey);
    Json out = Json::array();
    std::optional<Json> last;
    // The rows of the last key already taken: the next page starts at that key again.
    std::set<std::string> atLast;
    for (;;) {
        TableQuery page = base();
        if (last)
            page.gte(key, *last);
        // Keys are never null; nulls first is the order of the store's own index, which then
        // needs no sort of every remaining row for each page.
        page.order(key, true, false);
        if (!secondKey.isEmpty())
            page.order(secondKey, true, false);
        page.limit(size);
        Json rows = co_await page.execute();
        const std::size_t read = rows.size();
        std::optional<Json> pageLast;
        std::set<std::string> pageAtLast;
        for (Json &row : rows) {
            const Json &k = jsonMember(row, keyName.c_str());
            const std::string second = secondName.empty() ? std::string() : jsonMember(row, secondName.c_str()).dump();
            if (last && k == *last && atLast.contains(second))
                continue;
            if (!pageLast || k != *pageLast) {
                pageLast = k;
                pageAtLast.clear();
            }
            pageAtLast.insert(second);
            out.push_back(std::move(row));
        }
        if (read < std::size_t(size))
            co_return out;
        if (pageLast && last && *pageLast == *last) {
            atLast.insert(pageAtLast.begin(), pageAtLast.end());
        } else if (pageLast) {
            last = pageLast;
            atLast = std::move(pageAtLast);
        } else {
            // A full page of rows all read before: more rows share one key than a page holds.
            throw BackendError(500, u"paging"_s, u"Too many rows share one key (%1) to read in pages."_s.arg(key));
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
}

} // namespace lumedra
