// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "cli/cli_args.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

// Reads @p args left to right and returns at the first error, with the options and positionals
// read so far still in the result. For example, with valued {lang} and flags {csv}, ["in.json",
// "--lang=en", "--csv"] gives positional ["in.json"] and options {csv: "", lang: "en"}.
ParsedArgs parseArgs(const QStringList &args, const std::set<QString> &valued, const std::set<QString> &flags)
{
    ParsedArgs p;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // A bare "--", and anything with a single dash or no dash, is kept as a positional; "--"
        // does not end option reading.
        if (!a.startsWith(u"--"_s) || a == u"--"_s) {
            p.positional << a;
            continue;
        }
        QString name = a.mid(2);
        std::optional<QString> value;
        // The split is at the first '=', so "--x=a=b" gives the value "a=b" and "--lang=" gives an
        // empty value.
        if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        }
        if (flags.contains(name)) {
            if (value) {
                p.error = u"option --%1 takes no value"_s.arg(name);
                return p;
            }
            // A repeated option overwrites the earlier one, so the last occurrence wins.
            p.options[name] = QString();
        } else if (valued.contains(name)) {
            if (!value) {
                if (i + 1 >= args.size()) {
                    p.error = u"option --%1 needs a value"_s.arg(name);
                    return p;
                }
                // The next argument is taken as the value even if it starts with "--".
                value = args.at(++i);
            }
            p.options[name] = *value;
        } else {
            p.error = u"unknown option --%1"_s.arg(name);
            return p;
        }
    }
    return p;
}

// On failure one line goes to @p err: either the open error or the parser's reason.
std::optional<Json> readJsonFile(const QString &path, const char *command, QTextStream &err)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        err << "lumedra-cli " << command << ": cannot read " << path << ": " << f.errorString() << '\n';
        return std::nullopt;
    }
    QString why;
    auto json = parseJson(f.readAll(), &why);
    if (!json) {
        err << "lumedra-cli " << command << ": " << path << " is not valid JSON: " << why << '\n';
        return std::nullopt;
    }
    return json;
}

} // namespace lumedra::cli
