// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <map>
#include <optional>
#include <set>

namespace lumedra::cli {

/// A command's arguments split into positionals and "--name value" / "--name=value" options.
struct ParsedArgs {
    QStringList positional;
    std::map<QString, QString> options; ///< flags map to an empty text
    QString error;                      ///< set when the arguments cannot be understood

    std::optional<QString> option(const QString &name) const
    {
        const auto it = options.find(name);
        return it == options.end() ? std::nullopt : std::optional<QString>(it->second);
    }
};

/// Splits @p args; @p valued are the options that take a value, @p flags those that do not.
ParsedArgs parseArgs(const QStringList &args, const std::set<QString> &valued, const std::set<QString> &flags);

/// Reads and parses a JSON file; on failure writes "lumedra-cli <command>: …" to @p err.
std::optional<Json> readJsonFile(const QString &path, const char *command, QTextStream &err);

} // namespace lumedra::cli
