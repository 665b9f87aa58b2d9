// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/ordered_map.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace lumedra;

namespace {

using Map = OrderedMap<int, std::string>;

std::vector<int> keys(const Map &m)
{
    return m.keysAs<std::vector<int>>();
}

} // namespace

TEST(OrderedMap, KeepsInsertionOrderAndLiveReferences)
{
    Map m;
    std::string &march = m[3];
    march = "março";
    m.insert(1, "janeiro");
    m.insert(12, "dezembro");
    EXPECT_TRUE(m.remove(1));
    m[7] = "julho";
    EXPECT_EQ(march, "março"); // still the stored value after inserts and a removal
    march += "!";
    EXPECT_EQ(*m.value(3), "março!");
    EXPECT_EQ(keys(m), (std::vector<int> { 3, 12, 7 }));
    EXPECT_EQ(m.size(), 3);
    EXPECT_FALSE(m.remove(1));
    EXPECT_EQ(m.value(1), nullptr);
}

TEST(OrderedMap, EveryEmptyMapIsTheSameAndCopiesAreIndependent)
{
    Map fresh;
    Map emptied;
    emptied[5] = "maio";
    emptied.remove(5);
    Map cleared;
    cleared[6] = "junho";
    cleared.clear();
    Map movedFrom;
    movedFrom[8] = "agosto";
    Map taker(std::move(movedFrom));

    for (Map *m : { &fresh, &emptied, &cleared, &movedFrom }) {
        EXPECT_TRUE(m->isEmpty());
        EXPECT_EQ(m->size(), 0);
        EXPECT_EQ(m->begin(), m->end());
        EXPECT_EQ(m->find(5), m->end());
        EXPECT_FALSE(m->contains(5));
        EXPECT_EQ(*m, fresh);
        const Map &view = *m;
        EXPECT_EQ(view.begin(), view.end());
    }
    EXPECT_EQ(keys(taker), std::vector<int> { 8 });

    // A copy of a filled map, and a copy assigned over a filled one, change apart from their source.
    Map copy = taker;
    copy[8] = "outro";
    copy[9] = "setembro";
    EXPECT_EQ(*taker.value(8), "agosto");
    EXPECT_EQ(taker.size(), 1);
    Map target;
    target[1] = "janeiro";
    target = taker;
    EXPECT_EQ(target, taker);
    target[2] = "fevereiro";
    EXPECT_EQ(taker.size(), 1);
    target = fresh;
    EXPECT_TRUE(target.isEmpty());

    // A map that was empty takes keys again as any other.
    movedFrom[4] = "abril";
    emptied[4] = "abril";
    EXPECT_EQ(movedFrom, emptied);
    EXPECT_TRUE(fresh.isEmpty()) << "nothing went into the shared empty list";
}
