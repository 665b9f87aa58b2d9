// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/help/manual_tree.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// One row per chapter: the id shared by both languages, then the title and file name in Portuguese
// and in English.
struct ChapterRow {
    const char16_t *id;
    const char16_t *titlePt;
    const char16_t *titleEn;
    const char16_t *filePt;
    const char16_t *fileEn;
};

// Row order is the reading order manualTreeFor returns, and so the order manualChapterIndex and
// manualPositionText count in.
constexpr ChapterRow kChapters[] = {
    {u"capa", u"Capa", u"Cover", u"capa.md", u"cover.md"},
    {u"comecar_10_min", u"Começar em 10 minutos", u"Start in 10 minutes", u"comecar_10_min.md", u"start_10_min.md"},
    {u"fecho_mensal", u"Checklist de fecho mensal", u"Month-end close checklist", u"fecho_mensal.md",
     u"month_end_close.md"},
    {u"intro", u"Introdução", u"Introduction", u"intro.md", u"intro_en.md"},
    {u"como_funciona", u"Como o Lumedra funciona", u"How Lumedra works", u"como_funciona.md", u"how_it_works.md"},
    {u"clientes", u"Clientes", u"Clients", u"clientes.md", u"clients.md"},
    {u"anos", u"Anos (Exercícios)", u"Years (Exercises)", u"anos.md", u"years.md"},
    {u"carteira", u"Carteira", u"Portfolio", u"carteira.md", u"porfolio.md"},
    {u"dashboard", u"Dashboard", u"Dashboard", u"dashboard.md", u"dashboard_en.md"},
    {u"demonstracoes", u"Demonstrações", u"Demos", u"demonstracoes.md", u"demos.md"},
    {u"diagnostico", u"Diagnóstico", u"Diagnostics", u"diagnostico.md", u"diagnostics.md"},
    {u"exportacao", u"Exportação", u"Export", u"exportacao.md", u"export.md"},
    {u"faq", u"FAQ", u"FAQ", u"faq.md", u"faq_en.md"},
    {u"atalhos", u"Atalhos", u"Shortcuts", u"atalhos.md", u"shortcuts.md"},
    {u"pressupostos", u"Pressupostos", u"Assumptions", u"pressupostos.md", u"assumptions.md"},
    {u"pessoal", u"Pessoal", u"Staff", u"pessoal.md", u"personal.md"},
    {u"projetar_futuro", u"Projetar Futuro", u"Future projection", u"projetar_futuro.md", u"future_projection.md"},
    {u"relatorio", u"Relatório", u"Report", u"relatorio.md", u"report.md"},
    {u"simuladores", u"Simuladores", u"Simulators", u"simuladores.md", u"simulators.md"},
};

} // namespace

QList<ManualNode> manualTreeFor(AppLang lang)
{
    QList<ManualNode> out;
    for (const ChapterRow &row : kChapters) {
        // AppLang::pt picks the Portuguese title and the "assets/manual/" folder; any other
        // language gets the English title and "assets/manual_en/", so "clientes" in English has
        // resourcePath "assets/manual_en/clients.md".
        const bool pt = lang == AppLang::pt;
        ManualNode node;
        node.id = QString::fromUtf16(row.id);
        node.title = QString::fromUtf16(pt ? row.titlePt : row.titleEn);
        node.resourcePath = (pt ? u"assets/manual/"_s : u"assets/manual_en/"_s) + QString::fromUtf16(pt ? row.filePt : row.fileEn);
        if (!node.resourcePath.isEmpty())
            out.append(node);
    }
    return out;
}

ManualChapterText readManualChapter(const QString &resourcePath)
{
    // The ":/" prefix makes QFile read from the Qt resource system: "assets/manual/faq.md" opens
    // ":/assets/manual/faq.md".
    QFile file(u":/"_s + resourcePath);
    // On failure the text is empty and error holds QFile's message, which makes ok() false.
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    // The bytes are decoded as UTF-8; an empty error marks success.
    return {QString::fromUtf8(file.readAll()), {}};
}

QHash<QString, QString> loadManualCache(const QList<ManualNode> &chapters)
{
    QHash<QString, QString> cache;
    for (const ManualNode &c : chapters)
        cache.insert(c.id, readManualChapter(c.resourcePath).text);
    return cache;
}

QString unavailableChapterMarkdown(const QString &resourcePath, const QString &error)
{
    // The page is Portuguese Markdown whatever the language, with the path in bold and the error
    // text appended last.
    return u"# Capítulo indisponível\n\n"_s
        u"Não foi possível carregar:\n\n"_s
        u"**"_s + resourcePath + u"**\n\n"_s
        u"Verifica, ao empacotar o programa:\n\n"_s
        u"- que os ficheiros dos capítulos estão na pasta do manual;\n"_s
        u"- que estão incluídos nos recursos empacotados;\n"_s
        u"- que não foram gravados com uma terminação \".txt\" a mais.\n\n"_s
        u"**Erro:** "_s + error + u'\n';
}

qsizetype manualChapterIndex(const QList<ManualNode> &chapters, const QString &id)
{
    // Linear scan that returns the first chapter whose id matches exactly; -1 when none does.
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        if (chapters.at(i).id == id)
            return i;
    }
    return -1;
}

qsizetype manualInitialChapter(const QList<ManualNode> &chapters, const QString &requestedId, const QString &lastId)
{
    if (chapters.isEmpty())
        return -1;
    // Empty ids are skipped before the index is used. Example: requested "faq" absent and last
    // "anos" present gives the index of "anos", 6; both absent gives 0.
    if (const qsizetype i = manualChapterIndex(chapters, requestedId); !requestedId.isEmpty() && i >= 0)
        return i;
    if (const qsizetype i = manualChapterIndex(chapters, lastId); !lastId.isEmpty() && i >= 0)
        return i;
    return 0;
}

QString manualPositionText(qsizetype index, qsizetype count)
{
    // Index 12 of 19 gives "13 / 19"; -1, or any index at or past count, gives an empty string.
    if (index < 0 || index >= count)
        return {};
    return QString::number(index + 1) + u" / "_s + QString::number(count);
}

ManualImageSource manualImageSource(const QString &address)
{
    // Tested first, so any address ending in the logo's path, whatever comes before it, maps to
    // the one packaged logo.
    if (address.endsWith(u"assets/logo.png"_s))
        return {ManualImageKind::logo, u":/assets/logo.png"_s};
    // Other "assets/" addresses get ":/" prepended to be read from the resources.
    if (address.startsWith(u"assets/"_s))
        return {ManualImageKind::resource, u":/"_s + address};
    const QString scheme = address.section(u':', 0, 0).toLower();
    if (address.contains(u"://"_s) && (scheme == u"http"_s || scheme == u"https"_s))
        return {ManualImageKind::network, address};
    return {};
}

} // namespace lumedra
