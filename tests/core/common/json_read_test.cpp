// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/json_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

TEST(JsonRead, NumbersAndNumericText)
{
    const Json doc = Json::parse(R"({"i": 3, "r": 2.5, "t": " 12.75 ", "bad": "12a", "b": true, "n": null,
                                     "big": 1e12, "ti": " 42 ", "tr": "4.2"})");
    EXPECT_EQ(jsonToDouble(doc["i"]), 3.0);
    EXPECT_EQ(jsonToDouble(doc["r"]), 2.5);
    EXPECT_EQ(jsonToDouble(doc["t"]), 12.75);
    EXPECT_FALSE(jsonToDouble(doc["bad"]).has_value());
    EXPECT_FALSE(jsonToDouble(doc["b"]).has_value());
    EXPECT_EQ(jsonToDouble(doc["n"], -1.0), -1.0);

    EXPECT_EQ(jsonToInt(doc["i"], -1), 3);
    EXPECT_EQ(jsonToInt(doc["ti"], -1), 42);
    EXPECT_EQ(jsonToInt(doc["r"], -1), -1);   // not integral
    EXPECT_EQ(jsonToInt(doc["tr"], -1), -1);  // numeric text but not an integer
    EXPECT_EQ(jsonToInt(doc["big"], -1), -1); // out of range
    EXPECT_EQ(jsonToInt(jsonMember(doc, "missing"), 7), 7);
}

TEST(JsonRead, TextAndMembers)
{
    const Json doc = Json::parse(R"({"s": "Olá", "n": 1.5, "z": null})");
    EXPECT_EQ(jsonToText(doc["s"]), u"Olá"_s);
    EXPECT_EQ(jsonToText(doc["n"]), u"1.5"_s);
    EXPECT_EQ(jsonToText(doc["z"]), QString());
    EXPECT_TRUE(jsonMember(Json::array(), "x").is_null());
}

TEST(JsonRead, KeepsKeyOrderAndWritesRealsWithPoint)
{
    Json o = Json::object();
    o["zeta"] = 400000.0;
    o["alpha"] = 1;
    EXPECT_EQ(dumpJson(o), QByteArray(R"({"zeta":400000.0,"alpha":1})"));
    QString error;
    EXPECT_FALSE(parseJson("{oops", &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

namespace {

/// Equal as values and in every number's kind, which == alone does not tell (1u == 1).
bool sameTree(const Json &a, const Json &b)
{
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_object()) {
        auto j = b.begin();
        for (auto i = a.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key() || !sameTree(i.value(), j.value()))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (!sameTree(a[k], b[k]))
                return false;
        }
        return true;
    }
    if (a.is_number_float())
        return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
    return a == b;
}

} // namespace

// parseJson reads through a faster parser first; it must read every text exactly as the JSON
// library does (value, number kind, key order, repeated keys) and refuse what it refuses.
TEST(JsonRead, ParsesExactlyAsTheJsonLibrary)
{
    const std::string bom = "\xEF\xBB\xBF";
    std::vector<std::string> texts = {
        R"({"zeta":400000.0,"alpha":1,"m":-7,"big":18446744073709551615,"bigger":18446744073709551616})",
        R"([0, -0, -0.0, 0.0, 1e2, 1E-400, -1e-400, 9223372036854775807, 9223372036854775808, -9223372036854775808])",
        R"([-9223372036854775809, 0.1, 123456789.123456789, 5e-324, 1.7976931348623157e308])",
        R"({"a":1,"b":2,"a":3})",
        R"({"s":"Olá \u00e9 \ud83d\ude00 \" \\ \/ \b\f\n\r\t","nul":"a\u0000b"})",
        R"({"d":"2025-01-02T03:04:05-00:00","x":"a-0","id":"0b6c1f7e-0a7d-4f51","n":[-0 ]})",
        R"({"id":"0b6c1f7e-0a7d-4f51","z":0,"n":-0})", R"({"n":[1,-0]})", "[\n-0\n]",
        " [1] ", "\"only text\"", "42", "-0", "true", "null", "{}", "[]", bom + "[1]",
        "", "   ", "[1,]", "[01]", "[1.]", "[.5]", "[+1]", "[1e999]", "[1] x", "{\"a\" 1}", "[\"\\ud800\"]",
        "[\"a\x01b\"]", "[\"a\tb\"]", "[\"\xc3\x28\"]", "[\"\xed\xa0\x80\"]", "nul", "[true false]",
        std::string(2000, '[') + std::string(2000, ']'),
    };
    // Wide objects, whose repeated keys are found another way than in small ones: repeats at
    // the start, the end and in a row, with nested wide objects, past the inline index size.
    const auto wide = [](int members, const std::vector<int> &repeatOf, const std::string &nested) {
        std::string text = "{";
        for (int i = 0; i < members; ++i)
            text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        for (int r : repeatOf)
            text += "\"k" + std::to_string(r) + "\":" + (nested.empty() ? "\"again\"" : nested) + ",";
        return text + "\"\":0,\"\":1}";
    };
    for (const int members : {8, 9, 40, 127, 128, 129, 300}) {
        texts.push_back(wide(members, {}, {}));
        texts.push_back(wide(members, {0, members - 1, members / 2, members / 2}, {}));
        texts.push_back(wide(members, {1, 1}, wide(members, {members - 1}, {})));
    }
    for (const std::string &text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        std::optional<Json> reference;
        try {
            reference = Json::parse(text);
        } catch (const Json::exception &) {
        }
        QString error;
        const auto read = parseJson(QByteArray::fromStdString(text), &error);
        ASSERT_EQ(read.has_value(), reference.has_value());
        if (reference) {
            EXPECT_TRUE(sameTree(*read, *reference)) << read->dump() << " vs " << reference->dump();
            EXPECT_EQ(dumpJson(*read), dumpJson(*reference));
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST(JsonRead, ArrayElementsHandedOverOneByOneReadAsTheWholeDocument)
{
    const std::vector<std::string> texts = {
        R"([{"id":"a","data":[{"nome":"Rita","precoBase":1000.0}]},{"id":"b","data":null}])",
        R"([1, -0, 2])",                   // read by the reference library, not the fast reader
        R"([[1,2],[],{"a":{"b":[3]}}])", "[]", " [\"x\"] ",
        R"({"rows":[1,2]})", "42", "null", // not arrays: answered whole
        "[1,", "", "[01]",                // not JSON
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        const QByteArray utf8 = QByteArray::fromStdString(text);
        const std::optional<Json> whole = parseJson(utf8);
        Json handed = Json::array();
        // Each row parses JSON of its own, as a row reader may: the walk must not be disturbed.
        const auto each = [&handed](Json &&item) {
            const auto inner = parseJson(QByteArray(R"({"inner":[1,2,3]})"));
            ASSERT_TRUE(inner.has_value());
            EXPECT_EQ((*inner)["inner"].size(), 3u);
            handed.push_back(std::move(item));
        };
        QString error;
        const std::optional<Json> answer = parseJsonArrayEach(utf8, each, &error);
        ASSERT_EQ(answer.has_value(), whole.has_value());
        if (!whole) {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(handed.empty());
        } else if (whole->is_array()) {
            EXPECT_TRUE(sameTree(handed, *whole)) << handed.dump() << " vs " << whole->dump();
            EXPECT_EQ(*answer, Json::array());
        } else {
            EXPECT_TRUE(handed.empty());
            EXPECT_TRUE(sameTree(*answer, *whole));
        }
    }
}

TEST(JsonRead, WritesExactlyAsTheJsonLibrary)
{
    const auto library = [](const Json &v) {
        return toBytes(v.dump(-1, ' ', false, Json::error_handler_t::replace));
    };
    Json staff = Json::array();
    for (int i = 0; i < 3; ++i) {
        Json f = Json::object();
        f["id"] = "f" + std::to_string(i);
        f["nome"] = i == 1 ? "João Gonçalves" : "Rita";
        f["precoBase"] = 1050.0 + i;
        f["comissoesPorMes"] = Json{{"2026-03", 120.5}, {"2026-04", 0.0}};
        f["temVeiculoEmpresa"] = i == 2;
        f["notas"] = nullptr;
        staff.push_back(f);
    }
    const std::vector<Json> values = {
        staff,
        Json::object(),
        Json::array(),
        Json{{"zeta", 400000.0}, {"alpha", 1}, {"nested", Json{{"a", Json::array({1, 2.5, "x"})}}}},
        Json::array({0, -0.0, 0.0, 0.1, 1e21, 1e-7, 5e-324, 1.7976931348623157e308, -123.456}),
        // Whole amounts around the point where the library turns to an exponent.
        Json::array({1.0, -1.0, 400000.0, 999999999999999.0, -999999999999999.0, 1e15, -1e15, 1e16,
                     123456789012345.0, 99999999999999.5, 4503599627370496.0, 1e14 + 1}),
        Json::array({std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max(), -1, 42u}),
        Json::array({std::nan(""), std::numeric_limits<double>::infinity(), true, false, nullptr}),
        // Texts: plain, accented, symbols, every escape, controls, DEL, and bad UTF-8 of each kind.
        Json::array({"", "plain", "Olá € 😀", "a\"b", "back\\slash", "\n\t\r\b\f", std::string("a\0b", 3), "\x01\x1f",
                     "\x7f", "\xff", "\xc3", "\xc3\x28", "\xc0\xaf", "\xe0\x80\x80", "\xed\xa0\x80",
                     "\xf4\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf0\x9f\x98", "ok\xe2\x82"}),
        // Longer texts, read eight bytes at a time: each kind of byte at several positions.
        Json::array({"abcdefghijklmnopqrstuvwxyz", "abcdefgh\"ijklmnop", "abcdefghijklmno\x01p", "abcdefghijklmnopé",
                     "0123456789\\x", "0123456\x1f", "01234567\x1f", "ABCDEFGHIJKLMNOPQRSTUVW\x7f", "abcdefgh\xff",
                     "abcdefghijklmnop\xed\xa0\x80", "quinta-feira 12:00 — ok", "abcdefg\n", "abcdefgh\n"}),
        Json{{"chave é", "v"}, {"a\"q", 1}, {"\xff", 2}, {"precoBaseMensalAtual", 1}},
        Json("only text"),
        Json(7),
    };
    for (const Json &v : values) {
        SCOPED_TRACE(library(v).left(80).toStdString());
        EXPECT_EQ(dumpJson(v), library(v));
    }
    EXPECT_EQ(dumpJson(staff, 2), toBytes(staff.dump(2, ' ', false, Json::error_handler_t::replace)));
}

TEST(JsonRead, WritesTextsOfEveryLengthAsTheJsonLibrary)
{
    // The writer checks and copies short texts in word-sized moves that overlap at the end: every
    // length across the move sizes, plain and with a byte that needs care at each position.
    const char specials[] = {'"', '\\', '\x01', '\x7f', char(0xc3), char(0xff)};
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string plain;
        for (std::size_t i = 0; i < n; ++i)
            plain += char('a' + i % 26);
        Json texts = Json::array({plain});
        for (std::size_t at = 0; at < n; ++at) {
            for (const char c : specials) {
                std::string t = plain;
                t[at] = c;
                texts.push_back(t);
            }
        }
        Json keyed = Json::object();
        keyed[plain] = plain;
        for (const Json &v : {texts, keyed}) {
            SCOPED_TRACE(n);
            EXPECT_EQ(dumpJson(v), toBytes(v.dump(-1, ' ', false, Json::error_handler_t::replace)));
        }
    }
}
