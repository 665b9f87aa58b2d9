// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumedra {

/// Stored and exported JSON keeps its keys in order and writes reals as "400000.0".
using Json = nlohmann::ordered_json;

/// A number, or a text that reads as a number after trimming ("12.5", " 3 "), as a real.
/// Anything else (null, bool, other text, objects) gives nothing.
std::optional<double> jsonToDouble(const Json &value);

/// Same as jsonToDouble with a default for the "nothing" case.
double jsonToDouble(const Json &value, double fallback);

/// An integer, an integral real, or a text that reads as an integer after trimming, as int;
/// anything else gives @p fallback.
int jsonToInt(const Json &value, int fallback);

/// A text as it stands; a number or bool as its JSON text; null or absent as "".
QString jsonToText(const Json &value);

/// The member @p key of @p object, or null when @p object is not an object or lacks it.
const Json &jsonMember(const Json &object, const char *key);

/// UTF-8 conversions between the JSON library's strings and QString.
inline QString toQ(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline QByteArray toBytes(std::string_view s) { return QByteArray(s.data(), qsizetype(s.size())); }
inline std::string toStd(const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

/// Parses @p utf8 as JSON; nothing (and @p error set) when it is not valid JSON.
std::optional<Json> parseJson(const QByteArray &utf8, QString *error = nullptr);

/**
 * parseJson() for a document that may be an array: each element goes to @p each and the answer
 * is an empty array. Any other document is answered whole, as parseJson() reads it.
 */
std::optional<Json> parseJsonArrayEach(const QByteArray &utf8, const std::function<void(Json &&)> &each,
                                       QString *error = nullptr);

/// Writes @p value compactly (or with @p indent spaces) as UTF-8; invalid UTF-8 inside a text
/// is written as U+FFFD.
QByteArray dumpJson(const Json &value, int indent = -1);

} // namespace lumedra
