// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "cli/cli_command.h"
#include "core/clients/account_export.h"
#include "core/clients/cliente.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra::cli {

/// The common arguments of the analysis commands, read and checked.
struct AnalysisArgs
{
    QString file;
    QString clientId; ///< empty when optional and not given
    int year = 0;
    int month = 0;    ///< 0 when optional and not given
    QString type; ///< --type, empty when not given
    QString lang; ///< --lang, empty when not given
    QDateTime now;    ///< invalid when optional and not given
};

/// Which of the common arguments a command may leave out.
struct AnalysisArgsRules
{
    bool clientRequired = true;
    bool monthRequired = true;
    bool nowRequired = true;
};

/**
 * Reads "<file> --client ID --year Y --month M --now ISO" plus the options named in
 * @p extraOptions (e.g. "--type"). On bad input writes one line to @p err, prefixed with
 * @p command, and returns nothing.
 */
std::optional<AnalysisArgs> parseAnalysisArgs(const QStringList &args, const QStringList &extraOptions,
                                              const QString &command, QTextStream &err,
                                              const AnalysisArgsRules &rules = {});

/// Reads the account export; on failure writes one line and returns nothing.
std::optional<AccountExport> loadExport(const AnalysisArgs &a, const QString &command, QTextStream &err);

/// Whether @p cliente has staff, assumption lines or a wallet for @p year.
bool yearHasData(const Cliente &cliente, int year);

/// Reads the account export and picks the client; on failure writes one line and returns nothing.
std::optional<Cliente> loadClient(const AnalysisArgs &a, const QString &command, QTextStream &err);

} // namespace lumedra::cli
