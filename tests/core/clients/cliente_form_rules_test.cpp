// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/cliente_anos_rules.h"
#include "core/clients/cliente_form_rules.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

TEST(ClienteFormRules, LettersRule)
{
    struct Case { QString text; bool ok; };
    // Latin-1 letters, spaces, apostrophes, hyphens and full stops pass, and surrounding spaces
    // are ignored. Digits, the underscore, letters outside Latin-1 and blank text fail.
    const Case cases[] = {
        {u"D'Almeida-Sá Lda."_s, true},
        {u"  Óscar Ñúñez Ødegård ÿ "_s, true},
        {u"Café 24"_s, false},
        {u"A × B"_s, false},         // × sits between the Latin-1 letter ranges
        {u"Ana_Silva"_s, false},
        {u"Łukasz"_s, false},        // outside Latin-1
        {u"   "_s, false},
        {u""_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(passesLettersRule(c.text), c.ok) << c.text.toStdString();
    EXPECT_FALSE(isNameCharacter(u'7'));
    // 0xF8 is accepted and 0xF7 is rejected, the same gap as × in the cases above.
    EXPECT_TRUE(isNameCharacter(QChar(0xF8)));
    EXPECT_FALSE(isNameCharacter(QChar(0xF7)));
}

TEST(ClienteFormRules, EmailRule)
{
    struct Case { QString text; bool ok; };
    const Case cases[] = {
        {u"ana@cafe.pt"_s, true},
        {u"  ana@cafe.pt "_s, true},
        {u"a@b.c"_s, true},
        {u"ana@cafe"_s, false},
        {u"@cafe.pt"_s, false},
        {u"ana@.pt"_s, false},
        {u"ana@cafe.pt."_s, false},   // the last full stop may not end the text
        {u"ana@@cafe.pt"_s, false},
        {u"an a@cafe.pt"_s, false},
        {u"ana.cafe.pt"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(passesEmailRule(c.text), c.ok) << c.text.toStdString();
}

TEST(ClienteFormRules, CreateAndEditChecks)
{
    // The fields are, in order, nif, nome, responsavel, email and telemovel, matching the error
    // fields checked below.
    const ClienteFormInput filled{u"123456789"_s, u"Café Sol"_s, u"Rui Lopes"_s, u"rui@sol.pt"_s, u"912345678"_s};
    EXPECT_TRUE(checkCriarCliente(AppLang::pt, filled).ok());
    EXPECT_TRUE(checkEditarCliente(AppLang::pt, filled).ok());

    // Optional in the create form, required in the edit form.
    const ClienteFormInput minimal{u" 123456789 "_s, u"Café Sol"_s, u""_s, u""_s, u""_s};
    // The NIF with surrounding spaces still counts as 9 digits.
    EXPECT_TRUE(checkCriarCliente(AppLang::pt, minimal).ok());
    const ClienteFormErrors edit = checkEditarCliente(AppLang::en, minimal);
    EXPECT_FALSE(edit.nif);
    EXPECT_EQ(edit.responsavel, u"Required field"_s);
    EXPECT_EQ(edit.email, u"Required field"_s);
    EXPECT_EQ(edit.telemovel, u"Required field"_s);

    // Each field breaks its own rule, and the messages follow the language passed in.
    const ClienteFormInput bad{u"12345"_s, u"Café 2"_s, u"R2"_s, u"rui.sol.pt"_s, u"91234"_s};
    const ClienteFormErrors pt = checkCriarCliente(AppLang::pt, bad);
    EXPECT_EQ(pt.nif, u"O NIF deve ter 9 dígitos"_s);
    EXPECT_EQ(pt.nome, u"Usa apenas letras"_s);
    EXPECT_EQ(pt.responsavel, u"Usa apenas letras"_s);
    EXPECT_EQ(pt.email, u"Email inválido (falta @)"_s);
    EXPECT_EQ(pt.telemovel, u"Número muito curto"_s);
    const ClienteFormErrors en = checkEditarCliente(AppLang::en, bad);
    EXPECT_EQ(en.nif, u"Tax ID must have 9 digits"_s);
    EXPECT_EQ(en.nome, u"Letters only"_s);
    EXPECT_EQ(en.email, u"Invalid email"_s);
    EXPECT_EQ(en.telemovel, u"Number too short"_s);

    // An empty create form requires only nif and nome.
    const ClienteFormErrors empty = checkCriarCliente(AppLang::pt, {});
    EXPECT_EQ(empty.nif, u"Campo obrigatório"_s);
    EXPECT_EQ(empty.nome, u"Campo obrigatório"_s);
    EXPECT_FALSE(empty.responsavel);
}

TEST(ClienteFormRules, YearOptions)
{
    // The options run from four years before to four years after the given year, nine in all.
    EXPECT_EQ(criarClienteYearOptions(2026), (QList<int>{2022, 2023, 2024, 2025, 2026, 2027, 2028, 2029, 2030}));
}

TEST(ClienteAnosRules, Candidates)
{
    // For 2026 with no years set, the candidates run from 2025 to 2046, 22 years.
    const QList<int> c2026 = yearCandidates({}, 2026);
    ASSERT_EQ(c2026.size(), 22);
    EXPECT_EQ(c2026.first(), 2025);
    EXPECT_EQ(c2026.last(), 2046);

    // 2024 is kept by the client but never offered; existing years are skipped.
    const QList<int> with = yearCandidates({2024, 2026, 2025}, 2026);
    EXPECT_EQ(with.first(), 2027);
    EXPECT_FALSE(with.contains(2024));
    // Removing 2025 and 2026 from the 22 leaves 20.
    EXPECT_EQ(with.size(), 20);

    QList<int> all;
    // When every candidate year is already set, nothing is offered.
    for (int y = 2025; y <= 2046; ++y)
        all << y;
    EXPECT_TRUE(yearCandidates(all, 2026).isEmpty());
    // The lower bound does not move with the clock.
    EXPECT_EQ(yearCandidates({}, 2030).first(), 2025);
}

TEST(ClienteAnosRules, AddAppendsAndRemoveDropsTheFirstOccurrence)
{
    // Adding appends without sorting. Removing drops only the first match, and removing a year
    // that is not there leaves the list as it was.
    EXPECT_EQ(withYearAdded({2026, 2025}, 2027), (QList<int>{2026, 2025, 2027}));
    EXPECT_EQ(withYearRemoved({2026, 2025, 2026}, 2026), (QList<int>{2025, 2026}));
    EXPECT_EQ(withYearRemoved({2026}, 2030), (QList<int>{2026}));
}

TEST(ClienteFormRules, EditKeepsYearsTypeLanguageAndPerYearData)
{
    // The existing client carries years, type, language and per-year data that the edited copy
    // does not. The merge takes nome, nif and email from the edit and keeps all of those other
    // fields.
    Cliente existing;
    existing.id = u"17"_s;
    existing.nome = u"Old"_s;
    existing.anos = {2026, 2025};
    existing.tipoCliente = u"software"_s;
    existing.idiomaPreferido = AppLang::en;
    existing.pessoalPorAno[2026].append(Funcionario{});
    existing.carteiraPorAno[2025].valorAtualEur = 10.0;
    Cliente edited;
    edited.id = u"17"_s;
    edited.nome = u"New"_s;
    edited.nif = u"123456789"_s;
    edited.email = u"a@b.pt"_s;
    const Cliente merged = withEditedFields(existing, edited);
    EXPECT_EQ(merged.nome, u"New"_s);
    EXPECT_EQ(merged.nif, u"123456789"_s);
    EXPECT_EQ(merged.email, u"a@b.pt"_s);
    EXPECT_EQ(merged.anos, (QList<int>{2026, 2025}));
    EXPECT_EQ(merged.tipoCliente, u"software"_s);
    EXPECT_EQ(merged.idiomaPreferido, AppLang::en);
    EXPECT_EQ(merged.pessoalPorAno.value(2026)->size(), 1);
    EXPECT_EQ(merged.carteiraPorAno.value(2025)->valorAtualEur, 10.0);
}
