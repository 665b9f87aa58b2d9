// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "cli/cli_args.h"
#include "core/common/app_lang.h"

#include <QByteArray>
#include <QTextStream>

#include <optional>

namespace lumedra::cli {

/// The --lang option (pt when absent); writes one line to @p err and gives nothing when it is
/// neither pt nor en.
std::optional<AppLang> langOption(const ParsedArgs &args, const char *command, QTextStream &err);

/// Writes a simulator's CSV exactly as the pages save it: the same bytes, LF line ends kept.
void printCsv(QTextStream &out, const QByteArray &bytes);

} // namespace lumedra::cli
