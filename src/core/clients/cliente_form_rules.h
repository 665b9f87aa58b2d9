// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/common/app_lang.h"

#include <QList>
#include <QString>

#include <optional>

namespace lumedra {

/// Typing limits of the client forms.
inline constexpr int kNifMaxDigits = 9;
inline constexpr int kTelemovelMaxDigits = 15;

/// The five text fields of the client forms, as typed.
struct ClienteFormInput {
    QString nif;
    QString nome;
    QString responsavel;
    QString email;
    QString telemovel;
};

/// One message per failing field; a field without a message passed.
struct ClienteFormErrors {
    std::optional<QString> nif;
    std::optional<QString> nome;
    std::optional<QString> responsavel;
    std::optional<QString> email;
    std::optional<QString> telemovel;

    bool ok() const { return !nif && !nome && !responsavel && !email && !telemovel; }
};

/// Whether @p c may be typed into a name field (letters incl. Latin-1 accents, space, ' . -).
bool isNameCharacter(QChar c);

/// Letters rule: the trimmed text is non-empty and made only of name characters.
bool passesLettersRule(const QString &text);

/// E-mail rule: trimmed, no white space, one "@" with text before it and "x.y" after it.
bool passesEmailRule(const QString &text);

/// Create form checks: tax number and name required, the other three checked when not empty.
ClienteFormErrors checkCriarCliente(AppLang lang, const ClienteFormInput &input);

/// Edit form checks: all five fields required.
ClienteFormErrors checkEditarCliente(AppLang lang, const ClienteFormInput &input);

/// The years the create form offers: @p currentYear − 4 to @p currentYear + 4, ascending.
QList<int> criarClienteYearOptions(int currentYear);

/**
 * The record an edit saves: @p existing with the five texts of @p edited. The id, years, type,
 * e-mail language and every loaded per-year map stay those of @p existing.
 */
Cliente withEditedFields(const Cliente &existing, const Cliente &edited);

} // namespace lumedra
