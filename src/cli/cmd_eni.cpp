// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "core/common/iso8601.h"
#include "core/simulators/eni_lda_model.h"
#include "core/simulators/eni_lda_report.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

namespace {

// Does a linear scan over every field of the model and compares the key with each field's JSON
// key. Any key no field claims is unknown.
bool knownKey(std::string_view key)
{
    for (EniLdaCampo c : eniLdaCampos()) {
        if (key == eniLdaJsonKey(c))
            return true;
    }
    return false;
}

} // namespace

int cmdEni(const QStringList &args, CliIo &io)
{
    const ParsedArgs p = parseArgs(args, {u"company"_s, u"contact"_s, u"email"_s, u"year"_s, u"now"_s, u"author"_s},
                                   {u"report"_s, u"consultant"_s});
    if (!p.error.isEmpty()) {
        io.err << "lumedra-cli eni: " << p.error << '\n';
        return 2;
    }
    if (p.positional.size() != 1) {
        io.err << "lumedra-cli eni: usage: lumedra-cli eni <values.json> [--report ...]\n";
        return 2;
    }
    const auto values = readJsonFile(p.positional.at(0), "eni", io.err);
    if (!values)
        return 1;
    if (!values->is_object()) {
        io.err << "lumedra-cli eni: the input must be a JSON object of stored values\n";
        return 1;
    }
    // The whole object is checked before the model sees it. One unknown key, or a value that is a
    // boolean, array or object, rejects the file, so no partial set of values is ever applied.
    for (auto it = values->begin(); it != values->end(); ++it) {
        if (!knownKey(it.key())) {
            io.err << "lumedra-cli eni: unknown key \"" << toQ(it.key()) << "\"\n";
            return 1;
        }
        if (!it->is_number() && !it->is_string() && !it->is_null()) {
            io.err << "lumedra-cli eni: \"" << toQ(it.key()) << "\" must be a number or a text\n";
            return 1;
        }
    }

    // Defaults to the current local time. An ISO 8601 --now replaces it and is converted to local
    // time, and a bad --now exits with 2.
    QDateTime now = QDateTime::currentDateTime();
    if (const auto text = p.option(u"now"_s)) {
        const auto parsed = parseIsoDateTime(*text);
        if (!parsed) {
            io.err << "lumedra-cli eni: --now is not an ISO 8601 date and time: \"" << *text << "\"\n";
            return 2;
        }
        now = parsed->toLocalTime();
    }
    // The year comes from now unless --year is given, so --now on its own also moves the year used
    // in the report.
    int year = now.date().year();
    if (const auto text = p.option(u"year"_s)) {
        bool ok = false;
        year = text->toInt(&ok);
        if (!ok) {
            io.err << "lumedra-cli eni: --year is not a whole number: \"" << *text << "\"\n";
            return 2;
        }
    }

    EniLdaModel model;
    // The stored values must be applied before recalcDerived runs. In the other order, the derived
    // figures would reflect the model's initial values.
    model.aplicarGuardado(*values);
    model.recalcDerived();

    // --report switches to plain-text output, and the identity fields are read only on this path.
    // --consultant is a flag, so only its presence is recorded.
    if (p.option(u"report"_s)) {
        EniLdaReportIdentity id;
        id.empresa = p.option(u"company"_s).value_or(QString());
        id.responsavel = p.option(u"contact"_s).value_or(QString());
        id.email = p.option(u"email"_s).value_or(QString());
        id.consultor = p.option(u"consultant"_s).has_value();
        // Without --author, the label comes from authorLabel with false and empty strings.
        id.autor = p.option(u"author"_s).value_or(authorLabel(false, QString(), QString(), QString()));
        id.ano = year;
        io.out << buildReportText(model, id, now);
        return 0;
    }

    // The JSON output is the stored values followed by the getters. A getter whose key matches a
    // stored key overwrites it in the output.
    Json out = model.toJson();
    const Json getters = model.gettersJson();
    for (const auto &[key, value] : getters.items())
        out[key] = value;
    io.out << QString::fromUtf8(dumpJson(out, 2)) << '\n';
    return 0;
}

} // namespace lumedra::cli
