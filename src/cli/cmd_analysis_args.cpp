// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "cli/cmd_analysis_args.h"

#include "core/clients/account_export.h"
#include "core/common/iso8601.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

// Options and the one positional may appear in any order. Every option takes the next argument as
// its value. Checks run afterwards: file, then client, year, month, now.
std::optional<AnalysisArgs> parseAnalysisArgs(const QStringList &args, const QStringList &extraOptions,
                                              const QString &command, QTextStream &err,
                                              const AnalysisArgsRules &rules)
{
    const auto fail = [&](const QString &msg) -> std::optional<AnalysisArgs> {
        err << "lumedra-cli " << command << ": " << msg << '\n';
        return std::nullopt;
    };
    AnalysisArgs a;
    QString year, month, now;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // The first argument without "--" is the file; a second one is an error.
        if (!arg.startsWith(u"--"_s)) {
            if (!a.file.isEmpty())
                return fail(u"unexpected argument \"%1\""_s.arg(arg));
            a.file = arg;
            continue;
        }
        // Only the space-separated form is read, so "--client=X" is an unknown option. --type and
        // --lang are accepted only when listed in @p extraOptions. A repeated option overwrites
        // the earlier one.
        QString *slot = arg == u"--client"_s ? &a.clientId
            : arg == u"--year"_s             ? &year
            : arg == u"--month"_s            ? &month
            : arg == u"--now"_s              ? &now
            : arg == u"--type"_s && extraOptions.contains(arg) ? &a.type
            : arg == u"--lang"_s && extraOptions.contains(arg) ? &a.lang
                                                               : nullptr;
        if (!slot)
            return fail(u"unknown option \"%1\""_s.arg(arg));
        if (i + 1 >= args.size())
            return fail(u"option %1 needs a value"_s.arg(arg));
        *slot = args[++i];
    }
    if (a.file.isEmpty())
        return fail(u"missing the account export file"_s);
    if (a.clientId.isEmpty() && rules.clientRequired)
        return fail(u"missing --client"_s);
    bool ok = false;
    // --year is always required. When it is missing, the empty text fails toInt and the message
    // quotes "". "--year 0" is also rejected.
    a.year = year.toInt(&ok);
    if (!ok || a.year < 1)
        return fail(u"--year must be a year, got \"%1\""_s.arg(year));
    // A month given to a command that does not require it is still checked. When absent and
    // optional it stays 0; "--month 13" is rejected.
    if (!month.isEmpty() || rules.monthRequired) {
        a.month = month.toInt(&ok);
        if (!ok || a.month < 1 || a.month > 12)
            return fail(u"--month must be 1 to 12, got \"%1\""_s.arg(month));
    }
    // With --now optional and not given, the arguments are returned with an invalid now.
    if (now.isEmpty() && !rules.nowRequired)
        return a;
    if (now.isEmpty())
        return fail(u"missing --now (an ISO-8601 date and time)"_s);
    const auto when = parseIsoDateTime(now);
    if (!when)
        return fail(u"--now is not an ISO-8601 date and time: \"%1\""_s.arg(now));
    a.now = *when;
    return a;
}

// Uses the --now time as the reading's reference time, or the current time when --now was not
// given.
std::optional<AccountExport> loadExport(const AnalysisArgs &a, const QString &command, QTextStream &err)
{
    AccountExportResult r = readAccountExportFile(a.file, a.now.isValid() ? a.now : QDateTime::currentDateTime());
    if (!r.value) {
        err << "lumedra-cli " << command << ": cannot read " << a.file << ": " << r.error << '\n';
        return std::nullopt;
    }
    return std::move(r.value);
}

bool yearHasData(const Cliente &cliente, int year)
{
    // value(year) gives a pointer, null when the year has no entry.
    if (const QList<Funcionario> *staff = cliente.pessoalPorAno.value(year); staff && !staff->isEmpty())
        return true;
    if (const PressupostosMeses *meses = cliente.pressupostosPorAnoMes.value(year)) {
        for (const auto &[mes, linhas] : *meses) {
            if (!linhas.isEmpty())
                return true;
        }
    }
    const CarteiraDigitalAno *wallet = cliente.carteiraPorAno.value(year);
    // A wallet counts when it has stocks, crypto, or a valorAtualEur that tests true.
    return wallet && (!wallet->acoes.isEmpty() || !wallet->cripto.isEmpty() || wallet->valorAtualEur);
}

// Reads the whole export and returns a copy of the first client whose id matches --client.
std::optional<Cliente> loadClient(const AnalysisArgs &a, const QString &command, QTextStream &err)
{
    const std::optional<AccountExport> exported = loadExport(a, command, err);
    if (!exported)
        return std::nullopt;
    for (const Cliente &c : exported->clientes) {
        if (c.id == a.clientId)
            return c;
    }
    err << "lumedra-cli " << command << ": no client with id \"" << a.clientId << "\" in " << a.file << '\n';
    return std::nullopt;
}

} // namespace lumedra::cli
