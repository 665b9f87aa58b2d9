// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/app/account_data_export.h"

#include "core/common/iso8601.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString accountExportFileName(const QString &email, const QDateTime &localNow)
{
    QString name = email.trimmed().toLower();
    if (name.isEmpty())
        name = u"user"_s;
    for (QChar &c : name) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                          || u == u'_' || u == u'-';
        if (!keep)
            c = u'_';
    }
    // Colons are turned into hyphens because ":" is not allowed in file names on Windows.
    QString time = toIsoString(localNow.toLocalTime());
    time.replace(u':', u'-');
    return u"lumedra_export_%1_%2.json"_s.arg(name, time);
}

Json buildAccountExport(const QDateTime &nowUtc, const QString &email, const QString &ownerId,
                        const AccountExportRows &rows)
{
    Json out = Json::object();
    // Converted to UTC first, so the stamp does not depend on the zone nowUtc carries.
    out["exported_at"] = toStd(toIsoString(nowUtc.toUTC()));
    out["email"] = toStd(email);
    out["owner_id"] = toStd(ownerId);
    // The table rows are copied as given, without reshaping.
    out["clientes"] = rows.clientes;
    out["pessoal_por_ano"] = rows.pessoalPorAno;
    out["pressupostos_por_ano"] = rows.pressupostosPorAno;
    out["carteira_digital_por_ano"] = rows.carteiraDigitalPorAno;
    return out;
}

} // namespace lumedra
