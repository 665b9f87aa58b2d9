// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The diagnosis and report texts of a realistic client-year against checked-in texts whose
// figures were recomputed independently (tests/fixtures/analysis-golden/check_figures.py).
#include "core/analysis/diagnostico.h"
#include "core/analysis/relatorio_texto.h"
#include "core/clients/account_export.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

namespace {

// LUMEDRA_FIXTURES_DIR is a compile-time string joined to the literal, so the fixtures are found
// without depending on the working directory.
const QString kDir = QStringLiteral(LUMEDRA_FIXTURES_DIR "/analysis-golden/");
// The id of the one client in the export file that these tests read.
const QString kCliente = u"1767312000000"_s;

QDateTime agora()
{
    // A fixed local time, so the request and issue stamps in the expected texts do not depend on
    // the clock.
    return QDateTime(QDate(2026, 5, 20), QTime(10, 30), Qt::LocalTime);
}

Cliente carregar()
{
    const AccountExportResult r = readAccountExportFile(kDir + u"account_export.json"_s, agora());
    EXPECT_TRUE(r.value) << r.error.toStdString();
    for (const Cliente &c : r.value->clientes) {
        if (c.id == kCliente)
            return c;
    }
    // ADD_FAILURE marks the test failed but lets it continue on an empty client. The comparisons
    // that follow then show what is missing.
    ADD_FAILURE() << "fixture client missing";
    return {};
}

void compararLinhas(const QString &atual, const QString &ficheiro)
{
    QFile f(kDir + ficheiro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ficheiro.toStdString();
    const QStringList esperado = QString::fromUtf8(f.readAll()).split(u'\n');
    const QStringList obtido = atual.split(u'\n');
    // Comparing line by line names the first differing line number, rather than printing two whole
    // reports.
    for (qsizetype i = 0; i < std::min(esperado.size(), obtido.size()); ++i)
        EXPECT_EQ(obtido[i], esperado[i]) << ficheiro.toStdString() << " line " << i + 1;
    // Checked after the loop, because the loop stops at the shorter list. A missing or extra
    // trailing line would otherwise pass.
    EXPECT_EQ(obtido.size(), esperado.size()) << ficheiro.toStdString();
}

} // namespace

TEST(GoldenText, DiagnosisFullText)
{
    Cliente c = carregar();
    const Diagnostico d = diagnostico::calcular(c, 2026, 4, DiagnosticoTipoNegocio::servicos);
    compararLinhas(diagnostico::textoCompleto(c.nome, d, agora(), agora()), u"diagnostico_2026-04.txt"_s);
}

TEST(GoldenText, DigitalReportInBothLanguages)
{
    const Cliente c = carregar();
    compararLinhas(relatorio::buildReportText(c, 2026, 4, agora(), agora(), AppLang::pt),
                   u"relatorio_2026-04_pt.txt"_s);
    compararLinhas(relatorio::buildReportText(c, 2026, 4, agora(), agora(), AppLang::en),
                   u"relatorio_2026-04_en.txt"_s);
}

TEST(GoldenText, ReportPageFiguresOfTheFixture)
{
    const Cliente c = carregar();
    // The empty March sits between two months with lines: left out of the page's average,
    // counted as a zero flow in the month-by-month table.
    const RelatorioFiguras f = relatorio::calcularFiguras(c, 2026, 4);
    // Only February and April count in the three-month cash average. The empty March between them
    // is skipped.
    EXPECT_DOUBLE_EQ(f.mediaCaixa3m, (5880.0 + 5750.0) / 2);
    const auto rows = relatorio::tabelaMeses(c, 2026, agora());
    ASSERT_EQ(rows.size(), 12); // the year has staff
    // March's zero flow leaves the year-to-date cash unchanged from February.
    EXPECT_DOUBLE_EQ(rows[2].caixaYtd, rows[1].caixaYtd);
    // The fifth cell of the April row uses the pt format, with a space as the thousands separator.
    EXPECT_EQ(relatorio::tabelaCelulas(rows[3], AppLang::pt)[4], u"21 330,00 €"_s);
    const auto risco = relatorio::painelRisco(f, AppLang::en);
    EXPECT_EQ(risco[0].valor, u"20/100"_s);
    EXPECT_EQ(risco[0].subtitulo, u"Level: Low"_s);
    EXPECT_TRUE(risco[0].good);
}
