// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/per_year_data.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

YearData<QList<Funcionario>> pessoalFromData(const Json &data)
{
    YearData<QList<Funcionario>> out;
    // When the data is not an array, both value and error stay empty, and applyPessoalData then
    // leaves memory unchanged.
    if (!data.is_array())
        return out;
    QList<Funcionario> lista;
    lista.reserve(qsizetype(data.size())); // a whole portfolio's staff is held all session
    // A staff list repeats a few roles; equal role texts share one copy.
    QList<QString> roles;
    // index counts every element, objects or not, so the error names the element's real array
    // position. If data[0] is a number and data[1] fails, the text reads "data[1].…".
    int index = 0;
    for (const Json &e : data) {
        if (e.is_object()) {
            QString error;
            std::optional<Funcionario> f = Funcionario::fromJson(e, &error);
            if (!f) {
                out.error = u"data[%1].%2"_s.arg(index).arg(error);
                return out;
            }
            // Equal role texts are assigned from the one stored QString, so they share its data.
            // The search is linear, and the cache stops growing at 32 distinct roles; later new
            // roles keep their own copy.
            const auto role = std::find(roles.cbegin(), roles.cend(), f->funcao);
            if (role != roles.cend())
                f->funcao = *role;
            else if (roles.size() < 32)
                roles.append(f->funcao);
            lista.append(std::move(*f));
        }
        ++index;
    }
    // This is reached only when no element failed. An empty array gives an empty list, which still
    // replaces the year.
    out.value = std::move(lista);
    return out;
}

YearData<PressupostosMeses> pressupostosFromData(const Json &data, const QDateTime &now)
{
    YearData<PressupostosMeses> out;
    if (!data.is_array())
        return out;
    PressupostosMeses meses;
    // The page edits and deletes lines by id: lines stored without one each get their own.
    QSet<QString> taken;
    // Ids are collected from all object elements before any line is read, so LineIdSequence is
    // given every stored id, including those of lines that are dropped later.
    for (const Json &e : data) {
        if (e.is_object())
            taken.insert(jsonToText(jsonMember(e, "id")));
    }
    LineIdSequence ids(now, std::move(taken));
    for (const Json &e : data) {
        if (!e.is_object())
            continue;
        const int mes = mesFromJson(jsonMember(e, "mes"));
        // Lines whose month is outside 1..12 are skipped without an error.
        if (mes < 1 || mes > 12)
            continue;
        PressupostoItem item = itemFromJson(e, now, &ids);
        // The automatic wallet line is dropped here and again in pressupostosToData, so it is
        // never kept from storage or written back.
        if (item.isAutoCarteira())
            continue;
        meses[mes].append(std::move(item));
    }
    // Sorting happens after every line is placed, and each month is sorted on its own.
    for (auto &[mes, lines] : meses)
        sortByCriadoEm(lines);
    out.value = std::move(meses);
    return out;
}

YearData<CarteiraDigitalAno> carteiraFromData(const Json &data, int year, const QDateTime &now)
{
    YearData<CarteiraDigitalAno> out;
    if (data.is_object())
        out.value = CarteiraDigitalAno::fromJson(data, year, now);
    return out;
}

Json pessoalToData(const QList<Funcionario> &lista)
{
    Json a = Json::array();
    for (const Funcionario &f : lista)
        a.push_back(f.toJson());
    return a;
}

Json pressupostosToData(const PressupostosMeses &meses)
{
    Json a = Json::array();
    // Each line is written with the month key it sits under, so reading it back puts it in the
    // same month.
    for (const auto &[mes, lines] : meses) {
        for (const PressupostoItem &item : lines) {
            if (!item.isAutoCarteira())
                a.push_back(itemToJson(item, mes));
        }
    }
    return a;
}

QString applyPessoalData(Cliente &cliente, int year, const Json *data)
{
    // With no row, memory is kept and there is no error to report.
    if (!data)
        return {};
    YearData<QList<Funcionario>> r = pessoalFromData(*data);
    // After a failed read there is no value, so nothing partial replaces the year.
    if (r.value)
        cliente.pessoalPorAno.insert(year, std::move(*r.value));
    return r.error;
}

QString applyPressupostosData(Cliente &cliente, int year, const Json *data, const QDateTime &now)
{
    if (!data)
        return {};
    YearData<PressupostosMeses> r = pressupostosFromData(*data, now);
    if (r.value)
        cliente.pressupostosPorAnoMes.insert(year, std::move(*r.value));
    return r.error;
}

QString applyCarteiraData(Cliente &cliente, int year, const Json *data, const QDateTime &now)
{
    if (!data)
        return {};
    YearData<CarteiraDigitalAno> r = carteiraFromData(*data, year, now);
    if (r.value) {
        // The page may hold this object: refill it rather than replace it.
        CarteiraDigitalAno &w = cliente.carteiraPorAno[year];
        w.cripto = std::move(r.value->cripto);
        w.acoes = std::move(r.value->acoes);
        w.valorAtualEur = r.value->valorAtualEur;
        w.valorAtualAt = r.value->valorAtualAt;
    }
    return r.error;
}

} // namespace lumedra
