// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/entry/funcionario.h"

#include <QHash>
#include <QList>
#include <QString>

namespace lumedra {

/**
 * Each client's staff list of a year as the back end last confirmed it: read from it, or
 * written by a save that succeeded. Sign-out writes again every year whose list in memory is
 * not the confirmed one, so a failed or pending save is never taken for a stored one. Shared
 * by the shell and the staff pages' save cycles, which may end before their last save does.
 */
class ConfirmedStaff
{
public:
    void confirm(const QString &clienteId, int ano, QList<Funcionario> lista);
    void forget(const QString &clienteId, int ano);
    bool has(const QString &clienteId, int ano) const;
    /// Whether the back end is known to hold @p lista for that year.
    bool holds(const QString &clienteId, int ano, const QList<Funcionario> &lista) const;

private:
    static QString key(const QString &clienteId, int ano);
    QHash<QString, QList<Funcionario>> m_lists;
};

} // namespace lumedra
