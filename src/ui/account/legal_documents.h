// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_config.h"
#include "core/common/app_lang.h"

#include <QString>

namespace lumedra {

/// The three legal documents of the account area.
enum class LegalDocument { privacy, terms, dpa };

/// The tile's and the viewer's title: "Política de Privacidade" / "Privacy Policy", …
QString legalDocumentTitle(LegalDocument doc, AppLang lang);

/// The tile's one-line description.
QString legalDocumentDescription(LegalDocument doc, AppLang lang);

/**
 * The document as Markdown: the full Portuguese text, or the English summary, with the
 * operator's name, e-mail address and web site of @p config in their places.
 */
QString legalDocumentMarkdown(LegalDocument doc, AppLang lang, const AppConfig &config);

} // namespace lumedra
