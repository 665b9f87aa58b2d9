// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "common/json_read.h"

#include <QByteArray>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

std::optional<double> jsonToDouble(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double d = toQ(value.get_ref<const JsonString &>()).trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

double jsonToDouble(const Json &value, double fallback)
{
    return jsonToDouble(value).value_or(fallback);
}

int jsonToInt(const Json &value, int fallback)
{
    if (value.is_number_integer()) {
        const auto v = value.get<long long>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
        return fallback;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
        return fallback;
    }
    if (value.is_string()) {
        bool ok = false;
        const int i = toQ(value.get_ref<const JsonString &>()).trimmed().toInt(&ok);
        if (ok)
            return i;
    }
    return fallback;
}

QString jsonToText(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return toQ(value.get_ref<const JsonString &>());
    return toQ(value.dump());
}

const Json &jsonMember(const Json &object, const char *key)
{
    static const Json null;
    if (!object.is_object())
        return null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

namespace {

/// Objects up to this many members find a repeated key by the map's own linear search.
constexpr std::size_t kSmallObject = 8;

/**
 * Where each key already in an object's member list sits, by hash: finds a repeated key in
 * one probe instead of a walk through the members.
 */
class KeyIndex
{
public:
    explicit KeyIndex(std::size_t members)
    {
        std::size_t capacity = 16;
        while (capacity < 2 * members)
            capacity *= 2;
        m_mask = capacity - 1;
        if (capacity <= m_inline.size()) {
            m_slots = m_inline.data();
            std::fill_n(m_slots, capacity, 0u);
        } else {
            m_heap.assign(capacity, 0u);
            m_slots = m_heap.data();
        }
    }

    /// The value of @p key in @p map, or nullptr; remembers the slot for add().
    Json *find(Json::object_t &map, std::string_view key)
    {
        m_slot = std::hash<std::string_view>{}(key) & m_mask;
        for (; m_slots[m_slot] != 0; m_slot = (m_slot + 1) & m_mask) {
            auto &member = map.begin()[std::ptrdiff_t(m_slots[m_slot] - 1)];
            if (member.first == key)
                return &member.second;
        }
        return nullptr;
    }

    /// Records member @p at under the key of the last find() that found nothing.
    void add(std::size_t at) { m_slots[m_slot] = std::uint32_t(at + 1); }

private:
    std::array<std::uint32_t, 256> m_inline;
    std::vector<std::uint32_t> m_heap;
    std::uint32_t *m_slots = nullptr;
    std::size_t m_mask = 0;
    std::size_t m_slot = 0;
};

Json fromSimd(simdjson::dom::element element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::ARRAY: {
        const simdjson::dom::array items = element.get_array().value_unsafe();
        Json out = Json::array();
        auto &list = out.get_ref<Json::array_t &>();
        list.reserve(items.size());
        for (simdjson::dom::element item : items)
            list.push_back(fromSimd(item));
        return out;
    }
    case Type::OBJECT: {
        const simdjson::dom::object fields = element.get_object().value_unsafe();
        Json out = Json::object();
        auto &map = out.get_ref<Json::object_t &>();
        const std::size_t size = fields.size();
        map.reserve(size);
        if (size <= kSmallObject) {
            for (const simdjson::dom::key_value_pair field : fields) {
                // A repeated key keeps its first place and takes the last value, as nlohmann does.
                map.emplace(JsonString(field.key), Json()).first->second = fromSimd(field.value);
            }
            return out;
        }
        // The map's own emplace searches every earlier key: quadratic in a wide object.
        KeyIndex index(size);
        for (const simdjson::dom::key_value_pair field : fields) {
            if (Json *repeated = index.find(map, field.key)) {
                *repeated = fromSimd(field.value);
                continue;
            }
            map.emplace_back(JsonString(field.key), fromSimd(field.value));
            index.add(map.size() - 1);
        }
        return out;
    }
    case Type::INT64: {
        // nlohmann keeps unsigned what has no minus sign ("-0" never gets here: see parseFast).
        const std::int64_t value = element.get_int64().value_unsafe();
        return value >= 0 ? Json(std::uint64_t(value)) : Json(value);
    }
    case Type::UINT64:
        return Json(element.get_uint64().value_unsafe());
    case Type::DOUBLE:
        return Json(element.get_double().value_unsafe());
    case Type::STRING:
        return Json(JsonString(element.get_string().value_unsafe()));
    case Type::BOOL:
        return Json(element.get_bool().value_unsafe());
    case Type::NULL_VALUE:
        return Json(nullptr);
    }
    return Json(nullptr);
}

/// True when @p text may hold the integer "-0", which nlohmann reads as signed and simdjson
/// cannot tell from "0". Only a "-0" where a value can start counts (not "uuid-0a..." or
/// "2025-01"); one inside a text that merely looks so only costs the slower reading.
bool mayHoldNegativeZero(std::string_view text)
{
    const auto separator = [](char c) {
        return c == '[' || c == ',' || c == ':' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    };
    for (std::size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
        const char next = at + 2 < text.size() ? text[at + 2] : ' ';
        const bool wholeZero = next != '.' && next != 'e' && next != 'E' && (next < '0' || next > '9');
        if (wholeZero && (at == 0 || separator(text[at - 1])))
            return true;
    }
    return false;
}

/// simdjson's reading of @p utf8 handed to @p use, or false when nlohmann must read it (errors
/// included). @p parser and @p padded are the caller's; the root lives as long as they do.
template<typename Use>
bool parseSimd(const QByteArray &utf8, simdjson::dom::parser &parser, std::string &padded, Use &&use)
{
    if (utf8.isEmpty())
        return false;
    // simdjson reads a little past the end, so the text goes into a padded buffer.
    const std::size_t size = std::size_t(utf8.size());
    if (padded.size() < size + simdjson::SIMDJSON_PADDING)
        padded.resize(size + simdjson::SIMDJSON_PADDING);
    std::memcpy(padded.data(), utf8.constData(), size);
    simdjson::dom::element root;
    if (parser.parse(padded.data(), size, false).get(root) != simdjson::SUCCESS
        || mayHoldNegativeZero(std::string_view(utf8.constData(), size)))
        return false;
    use(root);
    return true;
}

/// The fast reading of @p utf8, or nothing when nlohmann must read it (errors included).
std::optional<Json> parseFast(const QByteArray &utf8)
{
    // Documents up to this size reuse the thread's parser and its buffers; a larger one
    // gets a parser of its own so its buffers are not kept.
    constexpr qsizetype kKeptCapacity = 1 << 20;
    thread_local simdjson::dom::parser kept;
    thread_local std::string padded;
    std::unique_ptr<simdjson::dom::parser> own;
    simdjson::dom::parser *parser = &kept;
    if (utf8.size() > kKeptCapacity) {
        own = std::make_unique<simdjson::dom::parser>();
        parser = own.get();
    }
    std::optional<Json> out;
    parseSimd(utf8, *parser, padded, [&out](simdjson::dom::element root) { out = fromSimd(root); });
    if (padded.size() > std::size_t(kKeptCapacity) + simdjson::SIMDJSON_PADDING)
        std::string().swap(padded);
    return out;
}

} // namespace

std::optional<Json> parseJson(const QByteArray &utf8, QString *error)
{
    // simdjson reads several times faster; whatever it refuses or could read differently is
    // read by nlohmann, which stays the reference (and gives the error text).
    if (auto fast = parseFast(utf8))
        return fast;
    try {
        return Json::parse(utf8.constBegin(), utf8.constEnd());
    } catch (const Json::exception &e) {
        // Not only syntax errors: a number too large for a double ("1e999") is out_of_range.
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<Json> parseJsonArrayEach(const QByteArray &utf8, const std::function<void(Json &&)> &each,
                                       QString *error)
{
    // A parser of its own: the thread's shared one may be used again by @p each while this
    // document's tree is still being walked.
    simdjson::dom::parser parser;
    std::string padded;
    std::optional<Json> out;
    const bool fast = parseSimd(utf8, parser, padded, [&out, &each](simdjson::dom::element root) {
        simdjson::dom::array items;
        if (root.get_array().get(items) != simdjson::SUCCESS) {
            out = fromSimd(root);
            return;
        }
        for (simdjson::dom::element item : items)
            each(fromSimd(item));
        out = Json::array();
    });
    if (fast)
        return out;
    out = parseJson(utf8, error);
    if (!out || !out->is_array())
        return out;
    for (Json &item : *out)
        each(std::move(item));
    return Json::array();
}

namespace {

/// Well-formed UTF-8 as Unicode defines it (no overlongs, surrogates or values past U+10FFFF).
bool isWellFormedUtf8(const unsigned char *p, std::size_t n)
{
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (n - i < len || p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (std::size_t k = 2; k < len; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        }
        i += len;
    }
    return true;
}

// What a byte asks of the compact writer: nothing, an escape, or a UTF-8 check.
constexpr unsigned kEscaped = 1;
constexpr unsigned kHigh = 2;
constexpr std::array<unsigned char, 256> kByteClass = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[std::size_t(c)] = c < 0x20 || c == '"' || c == '\\' ? kEscaped : c >= 0x80 ? kHigh : 0;
    return t;
}();

/**
 * Compact JSON text exactly as the library's dump() with replacement of bad UTF-8 writes it,
 * without its per-character escaping machine for the common case: a text with nothing to
 * escape is copied as it is; any other text, and anything unusual, goes to the library.
 */
class CompactWriter
{
public:
    explicit CompactWriter(std::string &out) : m_out(out), m_pos(out.size()) {}

    /// Trims the buffer to what was written; call once at the end.
    void finish() { m_out.resize(m_pos); }

    void value(const Json &v)
    {
        switch (v.type()) {
        case Json::value_t::object: {
            const auto &members = v.get_ref<const Json::object_t &>();
            put('{');
            bool first = true;
            for (const auto &[key, member] : members) {
                if (!first)
                    put(',');
                first = false;
                text(key);
                put(':');
                value(member);
            }
            put('}');
            return;
        }
        case Json::value_t::array: {
            const auto &items = v.get_ref<const Json::array_t &>();
            put('[');
            bool first = true;
            for (const Json &item : items) {
                if (!first)
                    put(',');
                first = false;
                value(item);
            }
            put(']');
            return;
        }
        case Json::value_t::string:
            text(v.get_ref<const JsonString &>());
            return;
        case Json::value_t::boolean:
            v.get<bool>() ? put("true", 4) : put("false", 5);
            return;
        case Json::value_t::null:
            put("null", 4);
            return;
        case Json::value_t::number_integer:
            integer(v.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned:
            integer(v.get<std::uint64_t>());
            return;
        case Json::value_t::number_float: {
            const double d = v.get<double>();
            if (!std::isfinite(d)) {
                put("null", 4);
                return;
            }
            // Whole amounts below 10^15 print as the library prints them, digits and ".0",
            // without its general algorithm; the rest take the library's own form ("1e+21").
            if (d == std::trunc(d) && std::fabs(d) < 1e15) {
                if (d == 0) {
                    std::signbit(d) ? put("-0.0", 4) : put("0.0", 3);
                } else {
                    integer(static_cast<std::int64_t>(d));
                    put(".0", 2);
                }
                return;
            }
            char *at = room(64);
            m_pos += std::size_t(nlohmann::detail::to_chars(at, at + 64, d) - at);
            return;
        }
        default:
            withLibrary([&](auto &lib) { lib.dump(v, false, false, 0); });
            return;
        }
    }

private:
    template<typename Int>
    void integer(Int i)
    {
        // Straight into the output: room for the longest 64-bit number.
        char *at = room(24);
        m_pos += std::size_t(std::to_chars(at, at + 24, i).ptr - at);
    }

    void text(const JsonString &s)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(s.data());
        const std::size_t n = s.size();
        if (!isPlain(p, n)) {
            unsigned seen = 0;
            for (std::size_t i = 0; i < n; ++i)
                seen |= kByteClass[p[i]];
            if ((seen & kEscaped) || !isWellFormedUtf8(p, n)) {
                withLibrary([&](auto &lib) { lib.dump(Json(s), false, false, 0); });
                return;
            }
        }
        // Nothing to escape: one reservation for the quotes and the text.
        char *at = room(n + 2);
        at[0] = '"';
        copyShort(at + 1, s.data(), n);
        at[n + 1] = '"';
        m_pos += n + 2;
    }

    /// True when no byte needs a look: plain ASCII without quotes, backslashes or controls.
    /// Eight bytes at a time; the last word overlaps the one before rather than going by bytes.
    static bool isPlain(const unsigned char *p, std::size_t n)
    {
        if (n >= 8) {
            std::uint64_t w;
            for (std::size_t i = 0; i + 8 < n; i += 8) {
                std::memcpy(&w, p + i, 8);
                if (needsLook(w))
                    return false;
            }
            std::memcpy(&w, p + n - 8, 8);
            return !needsLook(w);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (kByteClass[p[i]])
                return false;
        }
        return true;
    }

    /**
     * Keys, names and numbers are a few bytes long, and the library's copy costs more in its
     * call than in its moves: these go by two overlapping fixed-size moves, which compile
     * inline. Longer copies go to the library.
     */
    static void copyShort(char *to, const char *from, std::size_t n)
    {
        struct Bytes16 {
            char c[16];
        };
        if (n > 32)
            std::memcpy(to, from, n);
        else if (n >= 16)
            copyOverlapping<Bytes16>(to, from, n);
        else if (n >= 8)
            copyOverlapping<std::uint64_t>(to, from, n);
        else if (n >= 4)
            copyOverlapping<std::uint32_t>(to, from, n);
        else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }

    /// @p n bytes, sizeof(Word) <= n <= 2 * sizeof(Word), as the first and the last word.
    template<typename Word>
    static void copyOverlapping(char *to, const char *from, std::size_t n)
    {
        Word first, last;
        std::memcpy(&first, from, sizeof(Word));
        std::memcpy(&last, from + n - sizeof(Word), sizeof(Word));
        std::memcpy(to, &first, sizeof(Word));
        std::memcpy(to + n - sizeof(Word), &last, sizeof(Word));
    }

    // Writes go through a cursor into room made ahead, not a checked append per character.
    char *room(std::size_t n)
    {
        if (m_pos + n > m_out.size()) [[unlikely]]
            grow(n);
        return m_out.data() + m_pos;
    }
    [[gnu::noinline]] void grow(std::size_t n) { m_out.resize(std::max(m_out.size() * 2, m_pos + n + 4096)); }
    void put(char c)
    {
        *room(1) = c;
        ++m_pos;
    }
    void put(const char *text, std::size_t n)
    {
        copyShort(room(n), text, n);
        m_pos += n;
    }

    /// The library writes by appending, so the buffer is trimmed to the cursor around it.
    template<typename F>
    void withLibrary(F &&write)
    {
        m_out.resize(m_pos);
        write(library());
        m_pos = m_out.size();
    }

    /// True when one of the eight bytes is below 0x20, a quote, a backslash or not ASCII.
    static bool needsLook(std::uint64_t w)
    {
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        const auto zeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
        const std::uint64_t control = (w - ones * 0x20) & ~w & highs;
        return ((w & highs) | control | zeroByte(w ^ (ones * '"')) | zeroByte(w ^ (ones * '\\'))) != 0;
    }

    nlohmann::detail::serializer<Json> &library()
    {
        if (!m_library)
            m_library.emplace(nlohmann::detail::output_adapter<char, std::string>(m_out), ' ',
                              Json::error_handler_t::replace);
        return *m_library;
    }

    std::string &m_out;
    std::size_t m_pos;
    std::optional<nlohmann::detail::serializer<Json>> m_library;
};

} // namespace

QByteArray dumpJson(const Json &value, int indent)
{
    // Into a buffer the thread keeps: a large tree (a year's staff) otherwise regrows a fresh
    // string a dozen times on every write.
    thread_local std::string buffer;
    buffer.clear();
    if (indent >= 0) {
        nlohmann::detail::serializer<Json> out(nlohmann::detail::output_adapter<char, std::string>(buffer), ' ',
                                               Json::error_handler_t::replace);
        out.dump(value, true, false, static_cast<unsigned int>(indent));
    } else {
        CompactWriter writer(buffer);
        writer.value(value);
        writer.finish();
    }
    QByteArray text(buffer.data(), static_cast<qsizetype>(buffer.size()));
    if (buffer.capacity() > (std::size_t(1) << 20))
        std::string().swap(buffer); // keep no more than a megabyte between writes
    return text;
}

} // namespace lumedra
