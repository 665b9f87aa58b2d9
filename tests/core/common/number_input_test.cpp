// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/number_input.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {
namespace {

// Each case pairs typed text with what parseDecimalInput must return, or nullopt when the text
// must be rejected. Accepted forms include a comma or dot decimal, space, non-breaking-space, dot
// or comma grouping, euro and percent signs, and the Unicode minus. Repeated single separators,
// inf and nan are rejected.
TEST(ParseDecimalInput, readsWhatPeopleTypeInAmountFields)
{
    struct Case {
        QString text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {u"12,5"_s, 12.5},
        {u"12.5"_s, 12.5},
        {u"1 234 567,89 €"_s, 1234567.89},
        {u"1\u00A0234,00\u00A0€"_s, 1234.0},  // the grouping of fmtEur, non-breaking spaces
        {u"1.234,56"_s, 1234.56},
        {u"1,234.56"_s, 1234.56},
        {u"-1 500,00 €"_s, -1500.0},
        {u"\u22121,23"_s, -1.23},            // minus sign
        {u"12,50%"_s, 12.5},
        {u"  7  "_s, 7.0},
        {u""_s, std::nullopt},
        {u" € "_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"1,2,3"_s, std::nullopt},
        {u"1.2.3"_s, std::nullopt},
        {u"inf"_s, std::nullopt},
        {u"nan"_s, std::nullopt},
    };
    // The text goes into the failure message, so a failing case names itself.
    for (const Case &c : cases)
        EXPECT_EQ(parseDecimalInput(c.text), c.value) << c.text.toStdString();
}

} // namespace
} // namespace lumedra
