// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/app_lang.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Converts between the two interface languages and their stored codes; reading trims and
// lower-cases first, so " PT " gives pt while "pt-BR" or empty text gives nothing.
QString appLangCode(AppLang lang)
{
    return lang == AppLang::pt ? u"pt"_s : u"en"_s;
}

std::optional<AppLang> appLangFromCode(QStringView code)
{
    const QString c = code.trimmed().toString().toLower();
    if (c == u"pt")
        return AppLang::pt;
    if (c == u"en")
        return AppLang::en;
    return std::nullopt;
}

} // namespace lumedra
