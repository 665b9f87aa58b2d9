// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/json_read.h"

#include <QByteArray>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Lenient readers that turn JSON values into reals, ints and text, and wrappers that parse and
// dump nlohmann ordered_json. Numbers may also arrive as trimmed numeric text, and anything
// unreadable gives nothing or the caller's fallback. parseJson catches the library's exceptions,
// so a caller gets an empty result and an error text instead of a throw.
std::optional<double> jsonToDouble(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double d = toQ(value.get_ref<const std::string &>()).trimmed().toDouble(&ok);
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
        // An integer outside int, such as 3000000000, gives the fallback rather than a wrapped
        // value.
        const auto v = value.get<long long>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
        return fallback;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // A real counts only when it has no fractional part: 3.0 gives 3, 3.5 the fallback.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
        return fallback;
    }
    if (value.is_string()) {
        bool ok = false;
        // toInt accepts only integer text, so "3.0" as text gives the fallback.
        const int i = toQ(value.get_ref<const std::string &>()).trimmed().toInt(&ok);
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
        return toQ(value.get_ref<const std::string &>());
    // Numbers, bools, arrays and objects are written as their compact JSON text: true gives
    // "true".
    return toQ(value.dump());
}

const Json &jsonMember(const Json &object, const char *key)
{
    // A static null is returned so that the reference stays valid after the call.
    static const Json null;
    if (!object.is_object())
        return null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

std::optional<Json> parseJson(const QByteArray &utf8, QString *error)
{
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
    std::optional<Json> out = parseJson(utf8, error);
    if (!out || !out->is_array())
        return out;
    // Elements are moved out one by one; the empty array returned tells the caller they were all
    // handed to each.
    for (Json &item : *out)
        each(std::move(item));
    return Json::array();
}

QByteArray dumpJson(const Json &value, int indent)
{
    // The replace handler writes invalid UTF-8 as U+FFFD instead of throwing; ensure_ascii off
    // keeps other characters as raw UTF-8.
    return QByteArray::fromStdString(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}

} // namespace lumedra
