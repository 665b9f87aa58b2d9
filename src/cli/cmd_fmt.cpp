// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "cli/cli_command.h"
#include "core/common/number_format.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

// Needs exactly a unit (eur or pct) and a number. A usage error exits with 2, but an unreadable
// number exits with 1.
int cmdFmt(const QStringList &args, CliIo &io)
{
    if (args.size() != 2 || (args.at(0) != u"eur" && args.at(0) != u"pct")) {
        io.err << "lumedra-cli fmt: usage: lumedra-cli fmt eur|pct <number>\n";
        return 2;
    }
    bool ok = false;
    const double x = args.at(1).trimmed().toDouble(&ok);
    // Surrounding spaces are trimmed first. Values that parse but are not finite, such as
    // infinity, are rejected as well.
    if (!ok || !std::isfinite(x)) {
        io.err << "lumedra-cli fmt: not a number: \"" << args.at(1) << "\"\n";
        return 1;
    }
    io.out << (args.at(0) == u"eur" ? fmtEur(x) : fmtPct(x)) << '\n';
    return 0;
}

} // namespace lumedra::cli
