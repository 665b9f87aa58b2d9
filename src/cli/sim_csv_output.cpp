// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "cli/sim_csv_output.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

// appLangFromCode decides which codes are valid; a rejected one is quoted in the error line after
// the command name, and no default is chosen for it.
std::optional<AppLang> langOption(const ParsedArgs &args, const char *command, QTextStream &err)
{
    const auto text = args.option(u"lang"_s);
    if (!text)
        return AppLang::pt;
    if (const auto lang = appLangFromCode(*text))
        return lang;
    err << "lumedra-cli " << command << ": --lang must be pt or en, not \"" << *text << "\"\n";
    return std::nullopt;
}

void printCsv(QTextStream &out, const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    // The console's text mode would turn each LF into CR LF.
    out.flush();
    // The Qt stream's buffer and C stdout's buffer are both emptied before the switch, so text
    // queued earlier is written under the old mode and not mixed into the binary output.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    out << QString::fromUtf8(bytes);
}

} // namespace lumedra::cli
