// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace lumedra {

/// Interface language, and a client's preferred e-mail language. Stored as "pt" / "en".
enum class AppLang { pt, en };

/// "pt" or "en".
QString appLangCode(AppLang lang);

/// Reads "pt" / "en" (case-insensitive, trimmed); anything else gives nothing.
std::optional<AppLang> appLangFromCode(QStringView code);

/// The other language: what the language pill switches to.
constexpr AppLang otherLang(AppLang lang) { return lang == AppLang::pt ? AppLang::en : AppLang::pt; }

/**
 * The text choice used everywhere: the Portuguese form when @p lang is pt, the English one
 * otherwise. Both forms are written in full at the place of use; there is no catalogue.
 */
inline QString _t(AppLang lang, const QString &pt, const QString &en)
{
    return lang == AppLang::pt ? pt : en;
}

} // namespace lumedra
