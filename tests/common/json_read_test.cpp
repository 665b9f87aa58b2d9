// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "common/json_read.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

TEST(JsonRead, NumbersAndNumericText)
{
    // The text members carry spaces around the digits to show that padded numeric text is
    // accepted, while "12a" is not.
    const Json doc = Json::parse(R"({"i": 3, "r": 2.5, "t": " 12.75 ", "bad": "12a", "b": true, "n": null,
                                     "big": 1e12, "ti": " 42 ", "tr": "4.2"})");
    EXPECT_EQ(jsonToDouble(doc["i"]), 3.0);
    EXPECT_EQ(jsonToDouble(doc["r"]), 2.5);
    EXPECT_EQ(jsonToDouble(doc["t"]), 12.75);
    EXPECT_FALSE(jsonToDouble(doc["bad"]).has_value());
    // A boolean is not read as a number.
    EXPECT_FALSE(jsonToDouble(doc["b"]).has_value());
    // Null gives the supplied fallback instead of a value.
    EXPECT_EQ(jsonToDouble(doc["n"], -1.0), -1.0);

    EXPECT_EQ(jsonToInt(doc["i"], -1), 3);
    EXPECT_EQ(jsonToInt(doc["ti"], -1), 42);
    // Integer reads refuse a non-integral number, non-integral text such as "4.2", and 1e12
    // because it lies outside int range.
    EXPECT_EQ(jsonToInt(doc["r"], -1), -1);   // not integral
    EXPECT_EQ(jsonToInt(doc["tr"], -1), -1);  // numeric text but not an integer
    EXPECT_EQ(jsonToInt(doc["big"], -1), -1); // out of range
    // A missing member reads as null, so the fallback 7 comes back.
    EXPECT_EQ(jsonToInt(jsonMember(doc, "missing"), 7), 7);
}

TEST(JsonRead, TextAndMembers)
{
    const Json doc = Json::parse(R"({"s": "Olá", "n": 1.5, "z": null})");
    EXPECT_EQ(jsonToText(doc["s"]), u"Olá"_s);
    EXPECT_EQ(jsonToText(doc["n"]), u"1.5"_s);
    EXPECT_EQ(jsonToText(doc["z"]), QString());
    // Asking an array for a member gives null rather than failing.
    EXPECT_TRUE(jsonMember(Json::array(), "x").is_null());
}

TEST(JsonRead, KeepsKeyOrderAndWritesRealsWithPoint)
{
    Json o = Json::object();
    o["zeta"] = 400000.0;
    o["alpha"] = 1;
    // Keys keep insertion order, zeta before alpha, and reals keep a ".0" so they read back as
    // reals.
    EXPECT_EQ(dumpJson(o), QByteArray(R"({"zeta":400000.0,"alpha":1})"));
    QString error;
    // A parse failure returns no value and fills the error text.
    EXPECT_FALSE(parseJson("{oops", &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}
