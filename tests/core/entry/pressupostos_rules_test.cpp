// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/agregacao.h"
#include "core/entry/pressupostos_rules.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 30, 0));
using T = PressupostoTipo;

// Builds a month line. Its description is "L " plus the id, and its creation time is kNow shifted
// by the given minutes less one hour. So minutos 20 gives 40 minutes before kNow and minutos 5
// gives 55 minutes before, which means a larger minutos sorts later.
PressupostoItem linha(const QString &id, T tipo, double valor, int minutos = 0)
{
    return {id, tipo, u"L "_s + id, valor, kNow.addSecs(60 * minutos - 3600)};
}

} // namespace

TEST(PressupostosRules, MonthFiguresAndTheWalletLine)
{
    Cliente c;
    Funcionario f;
    f.id = u"f"_s;
    f.entradaAno = 2026;
    f.entradaMes = 2; // counted from February
    f.precoBase = 1200;
    // The only staff member joins in February, so staff cost counts for February and March when
    // the view is built for March.
    c.pessoalPorAno[2026] = {f};
    auto &jan = c.pressupostosPorAnoMes[2026][1];
    // January lines count only toward the year-to-date totals. Here recebimentoClientes 1000 and
    // financiamentoEntrada 500 join March's recebimentoOutros 50 to make entradasYtd 1550.
    jan << linha(u"j1"_s, T::recebimentoClientes, 1000) << linha(u"j2"_s, T::financiamentoEntrada, 500);
    auto &mar = c.pressupostosPorAnoMes[2026][3];
    mar << linha(u"m1"_s, T::receita, 4000) << linha(u"m2"_s, T::pagamentoFornecedores, 300)
        << linha(u"m3"_s, T::ativo, 200) << linha(u"m4"_s, T::recebimentoOutros, 50)
        << linha(u"m5"_s, T::financiamentoSaida, 25);
    // A negative wallet value, which the view is expected to treat as 0 for the automatic line.
    c.carteiraPorAno[2026].valorAtualEur = -50;

    // Building the view also writes the automatic wallet line into the client's months, so later
    // checks read it back from c.
    const PressupostosVista v = pressupostosVista(c, 2026, 3, kNow, AppLang::en);
    const PressupostosFiguras &fig = v.figuras;
    // Monthly staff cost: 1200 × 14 / 12 = 1400, and 1400 × 1.2475 = 1746.5.
    const double pessoal = 1200 * 14.0 / 12.0 * 1.2475;
    // inputsMes is the sum of every March line: 4000 + 300 + 200 + 50 + 25 = 4575. The wallet line
    // adds 0.
    EXPECT_DOUBLE_EQ(fig.inputsMes, 4575) << "a negative wallet value counts 0";
    EXPECT_NEAR(fig.pessoalMes, pessoal, 1e-9);
    // Of March's lines, only recebimentoOutros counts as an entrada; receita 4000 does not.
    EXPECT_DOUBLE_EQ(fig.entradasMes, 50);
    EXPECT_NEAR(fig.saidasMes, 300 + pessoal + 200 + 25, 1e-9);
    // Staff counts for two months: 2 × 1746.5 = 3493.
    EXPECT_NEAR(fig.pessoalYtd, 2 * pessoal, 1e-9) << "January is before the joining month";
    EXPECT_DOUBLE_EQ(fig.entradasYtd, 1550);
    // 525 is March's 300 + 200 + 25, since January has no outgoing line.
    EXPECT_NEAR(fig.saidasYtd, 525 + 2 * pessoal, 1e-9);
    EXPECT_NEAR(fig.caixaFimMes, cashAtEnd(c, 2026, 3), 1e-9);
    EXPECT_EQ(v.mes, u"March"_s);
    EXPECT_EQ(v.periodo, u"Jan–March"_s);
    // Money text uses a space for thousands, a comma for decimals and a trailing euro sign.
    EXPECT_EQ(v.inputsMes, u"4 575,00 €"_s);
    // March can copy because a previous month exists, and can clear because it has lines.
    EXPECT_TRUE(v.podeCopiar);
    EXPECT_TRUE(v.podeLimpar);

    // The automatic line is in the month, in the interface language, and in no section.
    const QList<PressupostoItem> &lines = *c.pressupostosPorAnoMes.value(2026)->value(3);
    // Finds the automatic line by its marker, not by its position in the month.
    const auto autoLine = std::find_if(lines.cbegin(), lines.cend(), [](const auto &i) { return i.isAutoCarteira(); });
    ASSERT_NE(autoLine, lines.cend());
    EXPECT_EQ(autoLine->descricao, u"Digital portfolio (current value)"_s);
    EXPECT_EQ(autoLine->valor, 0);
    // The wallet type ativoFinanceiro belongs to no section, so no type row of the view shows it.
    for (const SeccaoVista &s : v.seccoes)
        for (const TipoVista &t : s.tipos)
            EXPECT_NE(t.tipo, T::ativoFinanceiro);

    // Of the six sections, the first is expanded because it has March lines, and the fifth is
    // collapsed because it has none. The count text keeps "items" even for 1.
    ASSERT_EQ(v.seccoes.size(), 6);
    EXPECT_EQ(v.seccoes[0].titulo, u"Performance (P&L)"_s);
    EXPECT_EQ(v.seccoes[0].total, u"4 000,00 €"_s);
    EXPECT_TRUE(v.seccoes[0].expandida);
    EXPECT_FALSE(v.seccoes[4].expandida) << "liabilities: nothing this month";
    EXPECT_EQ(v.seccoes[1].tipos[0].movimentos, u"0 items"_s);
    EXPECT_EQ(v.seccoes[1].tipos[1].movimentos, u"1 items"_s);
    EXPECT_EQ(v.seccoes[0].tipos[0].linhas[0].valor, u"4 000,00 €"_s);

    // A month loaded from the store without the line gets it back (every month does).
    c.pressupostosPorAnoMes[2026][9].clear();
    // September was emptied to stand for a month stored without the wallet line. Refreshing March
    // must put the line back there too.
    pressupostosVista(c, 2026, 3, kNow, AppLang::en);
    ASSERT_EQ(c.pressupostosPorAnoMes[2026][9].size(), 1);
    EXPECT_TRUE(c.pressupostosPorAnoMes[2026][9][0].isAutoCarteira());

    // A second refresh replaces the line in place.
    c.carteiraPorAno[2026].valorAtualEur = 1234.5;
    // With a positive wallet value, inputsMes becomes 4575 + 1234.5 = 5809.5. The refresh in
    // another language must not add a second line.
    const PressupostosVista again = pressupostosVista(c, 2026, 3, kNow, AppLang::pt);
    EXPECT_DOUBLE_EQ(again.figuras.inputsMes, 4575 + 1234.5);
    // lines still refers to March's list, so this counts the lines after the refresh.
    EXPECT_EQ(std::count_if(lines.cbegin(), lines.cend(), [](const auto &i) { return i.isAutoCarteira(); }), 1);

    Cliente semCarteira;
    const PressupostosVista jan1 = pressupostosVista(semCarteira, 2026, 1, kNow, AppLang::pt);
    EXPECT_FALSE(jan1.podeCopiar) << "January has no previous month";
    EXPECT_FALSE(jan1.podeLimpar);
    // With no wallet entry for the year, no automatic line is written, but the January list still
    // exists and is empty.
    EXPECT_TRUE(semCarteira.pressupostosPorAnoMes.value(2026)->value(1)->isEmpty()) << "no wallet, no line";
}

TEST(PressupostosRules, DialogAmountsAndDescriptions)
{
    // Each case pairs dialog text with the expected amount; nullopt means the text is rejected.
    const struct {
        QString text;
        std::optional<double> value;
    } cases[] = {{u"-1.234"_s, 1.234},       {u"1 234,50 €"_s, 1234.5}, {u"  12 "_s, 12.0}, {u"abc"_s, std::nullopt},
                 {u""_s, std::nullopt},      {u"0,00"_s, 0.0},         {u"1\u00a0000,5€"_s, 1000.5}};
    // The cases show that a leading minus is dropped, that spaces, non-breaking spaces and the
    // euro sign are ignored, and that both "," and "." are read as the decimal mark.
    for (const auto &c : cases)
        EXPECT_EQ(lerValorLinha(c.text), c.value) << c.text.toStdString();
    // Text written back into the dialog has two decimals, a comma and no thousands separator.
    EXPECT_EQ(textoValorLinha(0), u"0,00"_s);
    EXPECT_EQ(textoValorLinha(1234.5), u"1234,50"_s);
    // The dialog offers 14 types and leaves out the wallet type, which only the automatic line
    // uses.
    EXPECT_EQ(tiposDoDialogo().size(), 14);
    EXPECT_FALSE(tiposDoDialogo().contains(T::ativoFinanceiro));

    // A blank description is replaced by the type's label in the chosen language, and -50 is
    // stored as 50. A new line's id is kNow in microseconds since the epoch, and its creation time
    // is kNow.
    const std::optional<PressupostoItem> nova = linhaDoFormulario({T::receita, u"  "_s, u"-50"_s}, nullptr, kNow, AppLang::pt);
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->descricao, u"Receita (faturação)"_s);
    EXPECT_DOUBLE_EQ(nova->valor, 50);
    const qint64 micros = kNow.toMSecsSinceEpoch() * 1000;
    EXPECT_EQ(nova->id, QString::number(micros));
    EXPECT_EQ(nova->criadoEm, kNow);
    // The last argument lists ids already taken. A clash moves the new id on by one microsecond.
    const std::optional<PressupostoItem> outra =
        linhaDoFormulario({T::receita, {}, u"1"_s}, nullptr, kNow, AppLang::pt, {nova->id});
    EXPECT_EQ(outra->id, QString::number(micros + 1)) << "two lines in one microsecond still differ";

    const PressupostoItem velha = linha(u"old"_s, T::fse, 10);
    // Editing keeps the old line's id and creation time and takes the new type, the trimmed
    // description and the amount.
    const std::optional<PressupostoItem> editada =
        linhaDoFormulario({T::outroGasto, u" Renda "_s, u"700"_s}, &velha, kNow, AppLang::en);
    EXPECT_EQ(editada->id, u"old"_s);
    EXPECT_EQ(editada->criadoEm, velha.criadoEm);
    EXPECT_EQ(editada->descricao, u"Renda"_s);
    // Text that is not a number gives no line, even when editing.
    EXPECT_FALSE(linhaDoFormulario({T::fse, {}, u"doze"_s}, &velha, kNow, AppLang::pt)) << "not a number: no line";
}

TEST(PressupostosRules, StoreDeleteCopyAndClear)
{
    QList<PressupostoItem> mes{linha(u"b"_s, T::fse, 2, 20), linha(u"a"_s, T::fse, 1, 10)};
    // false stores a new line. The month is kept sorted by creation time, so c (55 minutes before
    // kNow), a (50) and b (40) end up in that order.
    guardarLinha(mes, linha(u"c"_s, T::fse, 3, 5), false);
    EXPECT_EQ(mes[0].id, u"c"_s) << "sorted by creation time";
    // mes[2] is b. Saving with true replaces the line with the same id in place.
    PressupostoItem alterada = mes[2];
    alterada.valor = 99;
    guardarLinha(mes, alterada, true);
    EXPECT_DOUBLE_EQ(mes[2].valor, 99);
    // An edit whose id is no longer in the month is not added back.
    guardarLinha(mes, linha(u"gone"_s, T::fse, 5), true);
    EXPECT_EQ(mes.size(), 3) << "an edited line no longer there is dropped";

    mes << makeAutoCarteiraItem(100, kNow);
    // Deleting "a" works, but deleting the wallet id leaves the wallet line, so c, b and the
    // wallet line remain.
    eliminarLinha(mes, u"a"_s);
    eliminarLinha(mes, QString::fromUtf16(kAutoCarteiraId));
    EXPECT_EQ(mes.size(), 3) << "the wallet line cannot be deleted";

    // Copying skips the wallet line, leaving c and b.
    const QList<PressupostoItem> copia = linhasParaCopiar(mes);
    EXPECT_EQ(copia.size(), 2);
    EXPECT_TRUE(linhasParaCopiar({makeAutoCarteiraItem(5, kNow)}).isEmpty())
        << "a month holding only the wallet line has nothing to copy";

    const QDateTime later = kNow.addSecs(3600);
    // Copies get ids made from the copy time in microseconds, an underscore and the source id.
    const QString micros = QString::number(later.toMSecsSinceEpoch() * 1000);
    QList<PressupostoItem> destino{linha(u"x"_s, T::receita, 7)};
    // Without replace, the copies are appended after x in source order. Each keeps its description
    // and takes later as its creation time.
    copiarLinhas(destino, copia, false, later);
    ASSERT_EQ(destino.size(), 3);
    EXPECT_EQ(destino[0].id, u"x"_s);
    EXPECT_EQ(destino[1].id, micros + u"_c"_s);
    EXPECT_EQ(destino[2].id, micros + u"_b"_s);
    EXPECT_EQ(destino[2].criadoEm, later);
    EXPECT_EQ(destino[2].descricao, u"L b"_s);
    // A second copy at the same instant would repeat the ids, so the time part moves on by one
    // microsecond.
    copiarLinhas(destino, copia, false, later);
    EXPECT_EQ(destino.size(), 5);
    EXPECT_EQ(destino[3].id, QString::number(later.toMSecsSinceEpoch() * 1000 + 1) + u"_c"_s)
        << "a second copy in the same microsecond takes the next one";
    // With replace, the month keeps only the two new copies.
    copiarLinhas(destino, copia, true, later);
    EXPECT_EQ(destino.size(), 2) << "replace empties the month first";
}
