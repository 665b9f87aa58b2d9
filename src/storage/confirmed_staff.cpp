// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/confirmed_staff.h"

namespace lumedra {

QString ConfirmedStaff::key(const QString &clienteId, int ano)
{
    // The key joins client id and year with '|', e.g. client "c7" and year 2024 give "c7|2024".
    return clienteId + u'|' + QString::number(ano);
}

void ConfirmedStaff::confirm(const QString &clienteId, int ano, QList<Funcionario> lista)
{
    // insert() replaces any list already confirmed for that client and year.
    m_lists.insert(key(clienteId, ano), std::move(lista));
}

void ConfirmedStaff::forget(const QString &clienteId, int ano)
{
    m_lists.remove(key(clienteId, ano));
}

bool ConfirmedStaff::has(const QString &clienteId, int ano) const
{
    return m_lists.contains(key(clienteId, ano));
}

bool ConfirmedStaff::holds(const QString &clienteId, int ano, const QList<Funcionario> &lista) const
{
    const auto it = m_lists.constFind(key(clienteId, ano));
    // True only when a list is confirmed for that year and it equals @p lista element by element;
    // an unknown year is never held.
    return it != m_lists.cend() && *it == lista;
}

} // namespace lumedra
