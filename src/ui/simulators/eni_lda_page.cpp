// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/simulators/eni_lda_page.h"

#include "core/common/number_format.h"
#include "core/files/atomic_write.h"
#include "core/files/exclusive_file.h"
#include "storage/backend.h"
#include "storage/eni_lda_storage.h"
#include "storage/save_timer.h"
#include "ui/desktop/desktop_services.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/icons.h"
#include "ui/kit/section_card.h"
#include "ui/kit/theme.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"
#include "ui/simulators/eni_lda_pdf.h"
#include "ui/simulators/sim_number_field.h"

#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

namespace {

// Pause between a model change and the rebuild of the summary and report preview. Each change
// restarts the timer, so a burst of typing redraws once, 150 ms after the last keystroke.
constexpr auto kRedrawDelay = 150ms;

// One row of the field table: the field, its caption in both languages, and an optional
// placeholder and note. A null hint or notePt means retranslate sets no placeholder or note from
// this row.
struct CampoTexts {
    EniLdaCampo campo;
    const char16_t *pt;
    const char16_t *en;
    const char16_t *hint = nullptr;   ///< shown in the empty field
    const char16_t *notePt = nullptr; ///< under the field
    const char16_t *noteEn = nullptr;
};

// Drives both widget creation in the constructor and the captions in retranslate; m_fields is
// filled only from these rows. The six rows with a hint and a default note are the adjustable
// assumptions that the constructor moves into the advanced section.
constexpr CampoTexts kCampos[] = {
    {EniLdaCampo::faturacao, u"Faturação anual", u"Annual revenue"},
    {EniLdaCampo::salarios14, u"Salários (14 meses)", u"Salaries (14 months)"},
    {EniLdaCampo::ssEmpresa, u"SS empresa", u"Employer social security"},
    {EniLdaCampo::renda, u"Renda (anual)", u"Rent (annual)"},
    {EniLdaCampo::outros, u"Outros gastos operacionais (anual)", u"Other operating costs (annual)"},
    {EniLdaCampo::needMensal, u"Rendimento líquido mensal (objetivo)", u"Net monthly income (target)"},
    {EniLdaCampo::eniIrs, u"IRS anual (estimado)", u"Annual income tax (estimate)"},
    {EniLdaCampo::eniSs, u"SS titular (estimado)", u"Social security (estimate)"},
    {EniLdaCampo::ldaCustoGerente, u"Custo anual sócio\u2011gerente", u"Annual manager cost"},
    {EniLdaCampo::ldaIrc, u"IRC (estimado)", u"Corporate tax (estimate)"},
    {EniLdaCampo::ldaIrsPessoal, u"IRS pessoal (estimado)", u"Personal income tax (estimate)"},
    {EniLdaCampo::taxaSsEmpresaPct, u"Taxa SS empresa (%)", u"Employer SS rate (%)", u"23,75", u"Padrão: 23,75%",
     u"Default: 23.75%"},
    {EniLdaCampo::taxaIrcPct, u"Taxa IRC (%)", u"Corporate tax rate (%)", u"21", u"Padrão: 21%", u"Default: 21%"},
    {EniLdaCampo::taxaEniIrsPct, u"Taxa IRS ENI (%)", u"Sole trader income tax rate (%)", u"27,5",
     u"Padrão: 27,5%", u"Default: 27.5%"},
    {EniLdaCampo::taxaIrsPessoalPct, u"Taxa IRS pessoal (%)", u"Personal income tax rate (%)", u"8,33",
     u"Padrão: 8,33%", u"Default: 8.33%"},
    {EniLdaCampo::eniSsMensal, u"SS ENI mensal (€)", u"Sole trader social security (monthly €)", u"400",
     u"Padrão: 400€/mês", u"Default: €400/month"},
    {EniLdaCampo::ldaGerenteFactor, u"Multiplicador custo sócio\u2011gerente", u"Manager cost multiplier", u"1,79",
     u"Padrão: 1,79", u"Default: 1.79"},
    {EniLdaCampo::crescimento1, u"Crescimento 1 (%)", u"Growth 1 (%)"},
    {EniLdaCampo::crescimento2, u"Crescimento 2 (%)", u"Growth 2 (%)"},
    {EniLdaCampo::custosCrescimentoPct, u"Custos no crescimento (%)", u"Costs during growth (%)"},
};

// Labels of the six summary rows, in the order redraw supplies its values. Index i here,
// kSummaryNames[i] and values[i] in redraw must stay aligned, or a label shows the wrong amount.
constexpr std::pair<const char16_t *, const char16_t *> kSummary[] = {
    {u"Lucro operacional", u"Operating profit"},
    {u"Encargos ENI", u"Sole trader charges"},
    {u"Encargos LDA", u"Ltd charges"},
    {u"Poupança anual (LDA vs ENI)", u"Annual savings (Ltd vs sole)"},
    {u"Acumulação anual ENI", u"Annual accumulation (sole)"},
    {u"Acumulação anual LDA", u"Annual accumulation (Ltd)"},
};
// Object names of the summary value labels, in the same index order as kSummary.
constexpr const char16_t *kSummaryNames[] = {u"resumoLucroOperacional", u"resumoEncargosEni", u"resumoEncargosLda",
                                             u"resumoPoupanca",         u"resumoAcumulacaoEni", u"resumoAcumulacaoLda"};

// Makes a word-wrapping label styled by the "sectionTitle" role. Its text is set later by
// retranslate.
QLabel *titleLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setProperty("role", u"sectionTitle"_s);
    l->setWordWrap(true);
    return l;
}

// Gathers what the attachment folder resolver needs from the running system: the signed-in user's
// email, the "backup_folder" setting and the process environment. It is the default source;
// setAttachmentContext can replace it.
AttachmentContext systemAttachmentContext(const Backend &backend)
{
    return {backend.currentUserEmail(), QSettings().value(u"backup_folder"_s).toString(),
            QProcessEnvironment::systemEnvironment()};
}

} // namespace

// The work runs in this order: top bar actions, a two-page stack (0 = busy indicator, 1 =
// scrolling form), one widget per field, two columns of cards, then the model and storage hooks.
// The fields are filled and translated before m_storage->load() starts, so the first storage state
// change finds every widget built.
EniLdaPage::EniLdaPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                       PageHost &host, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_host(host)
{
    setObjectName(u"eniLdaPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);
    // The storage reads and writes m_model for this client and year, and is a child of the page.
    m_storage = new EniLdaStorage(*ctx.backend, m_model, m_clienteId, m_ano, lang, this);
    // The clock and attachment lambdas capture the context pointer, not the page, so they depend
    // only on the AppContext staying alive.
    AppContext *context = &ctx;
    m_storage->setClock([context] { return context->now(); });
    m_attachmentContext = [context] { return systemAttachmentContext(*context->backend); };

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    // Back asks the host to close this page, which also closes anything opened over it.
    connect(m_bar, &TopBar::backRequested, this, [this] { m_host.closePage(this); });
    m_copyButton = m_bar->addIconAction(IconName::file, QString(), u"copyReportButton"_s);
    m_printButton = m_bar->addIconAction(IconName::print, QString(), u"printReportButton"_s);
    m_emailButton = m_bar->addIconAction(IconName::support, QString(), u"emailReportButton"_s);
    m_pdfButton = m_bar->addIconAction(IconName::download, QString(), u"generatePdfButton"_s);
    m_attachButton = m_bar->addIconAction(IconName::folder, QString(), u"saveAttachmentButton"_s);
    m_clearButton = m_bar->addIconAction(IconName::trash, QString(), u"clearButton"_s);
    m_saveButton = new BusyButton(this);
    m_saveButton->setObjectName(u"saveButton"_s);
    // Automatic busy state is off because save() sets it itself through BusyScope; its isBusy
    // check then drops clicks while a save is still running.
    m_saveButton->setAutoBusy(false);
    m_bar->addTrailing(m_saveButton);
    connect(m_copyButton, &QToolButton::clicked, this, [this] { copyReport(); });
    connect(m_printButton, &QToolButton::clicked, this, [this] { printReport(); });
    connect(m_emailButton, &QToolButton::clicked, this, [this] { emailReport(); });
    connect(m_pdfButton, &QToolButton::clicked, this, [this] { savePdfLocal(); });
    connect(m_attachButton, &QToolButton::clicked, this, [this] { savePdfAsAttachment(); });
    connect(m_clearButton, &QToolButton::clicked, this, [this] { clearAll(); });
    connect(m_saveButton, &BusyButton::triggered, this, [this] { save(); });

    m_stack = new QStackedWidget(this);
    auto *loading = new QWidget(m_stack);
    loading->setObjectName(u"eniLoading"_s);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *progress = new QProgressBar(loading);
    // A 0–0 range makes QProgressBar show an indeterminate busy animation instead of a percentage.
    progress->setRange(0, 0);
    progress->setMaximumWidth(240);
    progress->setTextVisible(false);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(progress, 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    m_stack->addWidget(loading);

    auto *scroll = new QScrollArea(m_stack);
    scroll->setObjectName(u"eniScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *canvas = new QWidget(scroll);
    canvas->setProperty("surface", true);
    scroll->setWidget(canvas);
    m_stack->addWidget(scroll);

    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(m_bar);
    pageLayout->addWidget(m_stack, 1);

    // Each field starts as a child of the canvas and is moved into its card later by inputsCard or
    // the advanced grid. Calculated fields are disabled so only the model sets them. Typing passes
    // the raw text to the model, and when editing ends the field is refreshed from the model's
    // stored text.
    for (const CampoTexts &t : kCampos) {
        auto *f = new SimNumberField(QString::fromLatin1(eniLdaJsonKey(t.campo)), parseNumChecked, false, canvas);
        m_fields[static_cast<std::size_t>(t.campo)] = f;
        const EniLdaCampo c = t.campo;
        if (eniLdaCalculado(c))
            f->edit()->setEnabled(false);
        connect(f, &SimNumberField::valueTyped, this, [this, c](double, const QString &text) { m_model.setText(c, text); });
        connect(f, &SimNumberField::editingDone, this, [this, c] { field(c)->showText(m_model.text(c), true); });
    }

    auto *left = new QVBoxLayout;
    left->setSpacing(14);
    m_errorCard = new Card(canvas);
    m_errorCard->setObjectName(u"eniErrorCard"_s);
    m_errorCard->setTone(CardTone::error);
    // Inside a scroll area a card keeps its natural height; the page scrolls instead.
    m_errorCard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *errorRow = new QHBoxLayout;
    m_errorIcon = new QLabel(m_errorCard);
    m_errorText = new QLabel(m_errorCard);
    m_errorText->setObjectName(u"eniErro"_s);
    m_errorText->setWordWrap(true);
    errorRow->addWidget(m_errorIcon, 0, Qt::AlignTop);
    errorRow->addWidget(m_errorText, 1);
    m_errorCard->body()->addLayout(errorRow);
    left->addWidget(m_errorCard);
    m_savedAt = new QLabel(canvas);
    m_savedAt->setObjectName(u"eniGuardadoEm"_s);
    m_savedAt->setProperty("role", u"muted"_s);
    left->addWidget(m_savedAt);

    using C = EniLdaCampo;
    // Each call moves the listed fields into a new card, two per row, and stores that card's title
    // label in the referenced member for retranslate to fill.
    left->addWidget(inputsCard(canvas, m_estruturaTitle, {C::faturacao, C::salarios14, C::ssEmpresa, C::renda, C::outros}));
    left->addWidget(inputsCard(canvas, m_needTitle, {C::needMensal}));
    left->addWidget(inputsCard(canvas, m_eniTitle, {C::eniIrs, C::eniSs}));
    left->addWidget(inputsCard(canvas, m_ldaTitle, {C::ldaCustoGerente, C::ldaIrc, C::ldaIrsPessoal}));

    m_advanced = new SectionCard(ctx.theme, canvas);
    m_advanced->setObjectName(u"eniAjustesAvancados"_s);
    m_advanced->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *advancedGrid = new QGridLayout;
    advancedGrid->setHorizontalSpacing(16);
    advancedGrid->setVerticalSpacing(10);
    // The six assumption fields go into a two-column grid at row i/2, column i%2. For example,
    // index 5 (ldaGerenteFactor) lands in row 2, column 1.
    const C advancedOrder[] = {C::taxaSsEmpresaPct, C::taxaIrcPct, C::taxaEniIrsPct, C::taxaIrsPessoalPct,
                               C::eniSsMensal, C::ldaGerenteFactor};
    for (int i = 0; i < 6; ++i) {
        SimNumberField *f = field(advancedOrder[i]);
        f->setParent(m_advanced->content());
        advancedGrid->addWidget(f, i / 2, i % 2);
    }
    m_advanced->contentLayout()->addLayout(advancedGrid);
    m_resetButton = new QPushButton(m_advanced->content());
    m_resetButton->setObjectName(u"resetDefaultsButton"_s);
    setButtonVariant(m_resetButton, ButtonVariant::tonal);
    // Reset touches only the model. Its onChanged callback then updates each affected field and
    // schedules a redraw.
    connect(m_resetButton, &QPushButton::clicked, this, [this] { m_model.resetAssumptionsToDefaults(); });
    m_advanced->contentLayout()->addWidget(m_resetButton, 0, Qt::AlignLeft);
    m_advancedNote = new QLabel(m_advanced->content());
    m_advancedNote->setProperty("role", u"muted"_s);
    m_advanced->contentLayout()->addWidget(m_advancedNote);
    // The advanced section starts collapsed.
    m_advanced->setExpanded(false);
    left->addWidget(m_advanced);
    left->addWidget(inputsCard(canvas, m_growthTitle, {C::crescimento1, C::crescimento2, C::custosCrescimentoPct}));
    left->addStretch(1);

    auto *right = new QVBoxLayout;
    right->setSpacing(14);
    auto *summary = new Card(canvas);
    summary->setObjectName(u"eniResumoCard"_s);
    summary->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_summaryTitle = titleLabel(summary);
    summary->body()->addWidget(m_summaryTitle);
    auto *summaryGrid = new QGridLayout;
    summaryGrid->setVerticalSpacing(6);
    // Rows 0–2 hold the first three lines and row 3 holds the divider, so entries 3–5 shift down
    // one row. For example, i = 3 goes to row 4.
    for (int i = 0; i < 6; ++i) {
        const int row = i < 3 ? i : i + 1;
        auto *label = new QLabel(summary);
        auto *value = new QLabel(summary);
        value->setObjectName(QString::fromUtf16(kSummaryNames[i]));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        summaryGrid->addWidget(label, row, 0);
        summaryGrid->addWidget(value, row, 1);
        m_summaryLabels << label;
        m_summaryValues << value;
    }
    auto *divider = new QFrame(summary);
    divider->setFrameShape(QFrame::HLine);
    summaryGrid->addWidget(divider, 3, 0, 1, 2);
    summary->body()->addLayout(summaryGrid);
    right->addWidget(summary);

    auto *preview = new Card(canvas);
    preview->setObjectName(u"eniPreviewCard"_s);
    m_previewTitle = titleLabel(preview);
    m_preview = new QPlainTextEdit(preview);
    m_preview->setObjectName(u"reportPreview"_s);
    m_preview->setReadOnly(true);
    m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_preview->setMinimumHeight(460);
    preview->body()->addWidget(m_previewTitle);
    preview->body()->addWidget(m_preview, 1);
    right->addWidget(preview, 1);

    auto *columns = new QHBoxLayout(canvas);
    columns->setContentsMargins(24, 20, 24, 24);
    columns->setSpacing(18);
    columns->addLayout(left, 5);
    columns->addLayout(right, 6);

    // Model changes go through fieldChanged, storage state changes through refreshState, and
    // storage notices become toasts on this page.
    m_model.onChanged = [this](EniLdaCampo c) { fieldChanged(c); };
    connect(m_storage, &EniLdaStorage::stateChanged, this, [this] { refreshState(); });
    connect(m_storage, &EniLdaStorage::notice, this, [this](const QString &text) { m_ctx.desktop->toast(this, text); });
    // Installs the default timer. setRedrawTimer deletes any earlier one, so a different SaveTimer
    // can replace it later.
    setRedrawTimer(new QtSaveTimer);

    // Shows the model's current text in every field before the first translation and load.
    for (EniLdaCampo c : eniLdaCampos())
        field(c)->showText(m_model.text(c), true);
    retranslate();
    themeChanged();
    refreshState();
    m_storage->load();
}

// Closes the storage first, then clears the model callback so nothing during teardown reaches
// fieldChanged on a page being destroyed, then stops any pending redraw.
EniLdaPage::~EniLdaPage()
{
    m_storage->close();
    m_model.onChanged = nullptr;
    if (m_redrawTimer)
        m_redrawTimer->stop();
}

// Takes ownership of the timer: it deletes the previous one (delete on null does nothing on the
// first call) and reparents the new one. A timeout redraws only while the page is visible; a
// hidden page skips it until the next change or state refresh.
void EniLdaPage::setRedrawTimer(SaveTimer *timer)
{
    delete m_redrawTimer;
    m_redrawTimer = timer;
    m_redrawTimer->setParent(this);
    connect(m_redrawTimer, &SaveTimer::timeout, this, [this] {
        if (isVisible())
            redraw();
    });
}

void EniLdaPage::setAttachmentContext(std::function<AttachmentContext()> source)
{
    m_attachmentContext = std::move(source);
}

// Builds a fixed-height card whose title label is returned through @p title. Fields are placed two
// per row with equal column stretch. For example, the three growth fields fill (0,0), (0,1) and
// (1,0).
Card *EniLdaPage::inputsCard(QWidget *parent, QLabel *&title, std::initializer_list<EniLdaCampo> campos)
{
    auto *card = new Card(parent);
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title = titleLabel(card);
    card->body()->addWidget(title);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    int i = 0;
    for (EniLdaCampo c : campos) {
        SimNumberField *f = field(c);
        f->setParent(card);
        grid->addWidget(f, i / 2, i % 2);
        ++i;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    card->body()->addLayout(grid);
    return card;
}

// Runs on every model change. The changed field's text updates at once, while the costlier summary
// and report rebuild waits for the timer.
void EniLdaPage::fieldChanged(EniLdaCampo c)
{
    field(c)->showText(m_model.text(c));
    m_redrawTimer->start(kRedrawDelay);
}

// Mirrors the storage: the stack shows the busy page while loading, the error card only when the
// error is non-empty, and the saved-at line only when a save time exists. It redraws only once
// loading has ended, so the preview is never built from a half-loaded model.
void EniLdaPage::refreshState()
{
    const bool loading = m_storage->loading();
    m_stack->setCurrentIndex(loading ? 0 : 1);
    const QString error = m_storage->error();
    m_errorText->setText(error);
    m_errorCard->setVisible(!error.isEmpty());
    const auto saved = m_storage->lastSavedAt();
    m_savedAt->setText(saved ? _t(u"Guardado às "_s, u"Saved at "_s) + eniLdaStamp(*saved) : QString());
    m_savedAt->setVisible(saved.has_value());
    if (!loading)
        redraw();
}

// Collects the report header. Client fields are taken only if the client is still in the shared
// list; otherwise empresa, responsavel and email stay empty. Admin status is decided against the
// configured owner email, trimmed and lowercased, and it also picks the author label.
EniLdaReportIdentity EniLdaPage::identity() const
{
    const Backend &backend = *m_ctx.backend;
    const QString email = backend.currentUserEmail();
    EniLdaReportIdentity id;
    if (const Cliente *c = cliente()) {
        id.empresa = c->nome;
        id.responsavel = c->responsavel;
        id.email = c->email;
    }
    id.consultor = isAdminUser(email, m_ctx.config.ownerEmail.trimmed().toLower());
    id.autor = authorLabel(id.consultor, m_ctx.config.consultantLabel, email, backend.currentUserId());
    id.ano = m_ano;
    return id;
}

// The single plain-text report used for the preview, the clipboard, printing and the PDF body.
QString EniLdaPage::reportText() const
{
    return buildReportText(m_model, identity(), m_ctx.now());
}

// Takes the time once and uses it for both the PDF fields and the report text, so the two
// timestamps agree.
QByteArray EniLdaPage::reportPdf() const
{
    const EniLdaReportIdentity id = identity();
    EniLdaPdfInput in;
    in.ano = m_ano;
    in.autor = id.autor;
    in.email = id.email;
    in.empresa = id.empresa;
    in.responsavel = id.responsavel;
    in.consultor = id.consultor;
    in.now = m_ctx.now();
    in.reportText = buildReportText(m_model, id, in.now);
    return styledPdfBytes(in);
}

// The order of values[] must match kSummary. The loop runs over the six summary value labels.
void EniLdaPage::redraw()
{
    const double values[] = {m_model.lucroOperacional(), m_model.eniEncargos(),    m_model.ldaImpostosTotais(),
                             m_model.poupanca(),         m_model.eniCapitalAcum(), m_model.ldaLucroRetido()};
    for (int i = 0; i < m_summaryValues.size(); ++i)
        m_summaryValues[i]->setText(fmtEur(values[i]));
    m_preview->setPlainText(reportText());
}

void EniLdaPage::copyReport()
{
    QGuiApplication::clipboard()->setText(reportText());
    m_ctx.desktop->toast(this, _t(u"Relatório copiado."_s, u"Report copied."_s));
}

// Writes the report as an HTML file in the temporary folder and opens it through the desktop. On
// any failure it copies the report to the clipboard and shows the reason. The report text is taken
// before the await, and self tells whether the page survived it.
QCoro::Task<> EniLdaPage::printReport()
{
    QPointer<EniLdaPage> self(this);
    DesktopServices &desktop = *m_ctx.desktop;
    const QString report = reportText();
    // A fresh name only the user can read: the temporary folder is shared, and a name that is
    // already there (a file or a planted link) must never be written through.
    const PathResult page = writeNewPrivateFile(QDir::tempPath(),
                                                u"lumedra_eni_lda_"_s + QString::number(m_ctx.now().toMSecsSinceEpoch()),
                                                u".html"_s, eniLdaPrintHtml(report));
    QString why = page.error;
    if (page.ok()) {
        try {
            co_await desktop.openFile(page.path);
            // Success ends the call; there is nothing to copy or announce.
            co_return;
        } catch (const DesktopServicesError &e) {
            why = QString::fromStdString(e.what());
        }
    }
    // Reached only after a failure. If the page was destroyed while openFile was pending, it stops
    // before touching the page.
    if (!self)
        co_return;
    QGuiApplication::clipboard()->setText(report);
    desktop.toast(this, _t(u"Não foi possível abrir a impressão (%1). O relatório foi copiado."_s,
                           u"Could not open the print page (%1). Report copied."_s)
                            .arg(why));
}

// Copies the full report to the clipboard first, because the mailto link carries only a subject
// and a short body and the user pastes the report. The toast depends only on whether opening the
// link threw.
QCoro::Task<> EniLdaPage::emailReport()
{
    QPointer<EniLdaPage> self(this);
    DesktopServices &desktop = *m_ctx.desktop;
    const EniLdaReportIdentity id = identity();
    QGuiApplication::clipboard()->setText(buildReportText(m_model, id, m_ctx.now()));
    const QString link = eniLdaMailto(eniLdaEmailSubject(id.consultor, id.empresa, m_ano),
                                      eniLdaEmailBody(id.consultor, id.autor, lang()));
    bool opened = true;
    try {
        co_await desktop.openFile(link);
    } catch (const DesktopServicesError &) {
        opened = false;
    }
    if (!self)
        co_return;
    desktop.toast(this, opened ? _t(u"Email aberto. Cole o relatório (Ctrl+V)."_s, u"Email opened. Paste the report (Ctrl+V)."_s)
                               : _t(u"Não foi possível abrir o email. O relatório foi copiado."_s,
                                    u"Could not open email. Report copied."_s));
}

// Returns an error text, or the written path together with the PDF bytes. The folder is resolved
// under the client and year with the "ENI_vs_LDA" name. A missing client or a failed folder stops
// the call before any rendering, and the path is set only when the write returned no error.
EniLdaPage::PdfWritten EniLdaPage::writePdf()
{
    PdfWritten out;
    const Cliente *c = cliente();
    if (!c) {
        out.error = _t(u"O cliente já não existe."_s, u"The client no longer exists."_s);
        return out;
    }
    const QDateTime now = m_ctx.now();
    const PathResult dir = AttachmentPaths::resolveClientAnoDir(m_attachmentContext(), m_ano, c->id, c->nome,
                                                                u"ENI_vs_LDA"_s);
    if (!dir.ok()) {
        out.error = dir.error;
        return out;
    }
    out.bytes = reportPdf();
    // The resolved folder is turned into '/' separators for QDir, and the final path is turned
    // back to native form for display.
    const QString path = QDir(QDir::fromNativeSeparators(dir.path)).filePath(eniLdaPdfFileName(c->nome, m_ano, now));
    // Written beside and renamed into place: a full disk or a refused write leaves no torn PDF.
    out.error = writeFileAtomically(path, out.bytes);
    if (out.error.isEmpty())
        out.path = QDir::toNativeSeparators(path);
    return out;
}

// m_pdfBusy drops repeated clicks while the PDF is being written and opened. The error path clears
// it at once; after the await it is cleared only if the page still exists.
QCoro::Task<> EniLdaPage::savePdfLocal()
{
    if (m_pdfBusy)
        co_return;
    m_pdfBusy = true;
    QPointer<EniLdaPage> self(this);
    DesktopServices &desktop = *m_ctx.desktop;
    const PdfWritten pdf = writePdf();
    if (!pdf.error.isEmpty()) {
        m_pdfBusy = false;
        desktop.toast(this, _t(u"Não foi possível gerar/guardar o PDF."_s, u"Could not generate/save the PDF."_s)
                                + u' ' + pdf.error);
        co_return;
    }
    desktop.toast(this, _t(u"PDF guardado: "_s, u"PDF saved: "_s) + pdf.path);
    try {
        co_await desktop.openFile(pdf.path);
    } catch (const DesktopServicesError &) {
        // The PDF is saved and its path shown; opening it is a convenience.
    }
    if (self)
        m_pdfBusy = false;
}

// Uses the same busy guard, but checks for a signed-in user id before writing anything. After the
// file is written, a cliente_anexos row carrying the PDF bytes is inserted, and any exception
// there becomes rowError.
QCoro::Task<> EniLdaPage::savePdfAsAttachment()
{
    if (m_pdfBusy)
        co_return;
    DesktopServices &desktop = *m_ctx.desktop;
    Backend &backend = *m_ctx.backend;
    const QString uid = backend.currentUserId();
    if (uid.isEmpty()) {
        desktop.toast(this, _t(u"Sessão inválida. Faz login novamente."_s, u"Invalid session. Please sign in again."_s));
        co_return;
    }
    m_pdfBusy = true;
    QPointer<EniLdaPage> self(this);
    const PdfWritten pdf = writePdf();
    if (!pdf.error.isEmpty()) {
        m_pdfBusy = false;
        desktop.toast(this, _t(u"Não foi possível gerar/guardar o PDF."_s, u"Could not generate/save the PDF."_s)
                                + u' ' + pdf.error);
        co_return;
    }
    QString rowError;
    try {
        co_await backend.from(u"cliente_anexos"_s)
            .insert(eniLdaAnexoRow(uid, m_clienteId, m_ano, pdf.bytes, m_ctx.now()))
            .execute();
    } catch (const std::exception &e) {
        rowError = QString::fromUtf8(e.what());
    }
    // The page was destroyed during the insert, so its flag and toast are skipped.
    if (!self)
        co_return;
    m_pdfBusy = false;
    if (!rowError.isEmpty()) {
        // The file stays where it was written; only the list entry is missing.
        desktop.toast(this, _t(u"PDF guardado em %1, mas o anexo não ficou registado: %2"_s,
                               u"PDF saved at %1, but the attachment was not recorded: %2"_s)
                                .arg(pdf.path, rowError));
        co_return;
    }
    desktop.toast(this, _t(u"PDF guardado em Anexos do cliente/ano."_s, u"PDF saved in client/year Attachments."_s));
}

// Clears the model, whose onChanged callback refreshes each field, then resets the storage's
// state.
void EniLdaPage::clearAll()
{
    m_model.clearAll();
    m_storage->clearState();
}

// The busy check drops clicks while a save is running. BusyScope keeps the button busy for the
// whole awaited save.
QCoro::Task<> EniLdaPage::save()
{
    if (m_saveButton->isBusy())
        co_return;
    const BusyScope busy(m_saveButton);
    co_await m_storage->save();
}

// The title shows the client name, or nothing if the client is gone. Each icon-only button's
// tooltip also serves as its accessible name. The storage and every field get the new language. A
// note from the table takes priority over the "auto-calculated" note.
void EniLdaPage::retranslate()
{
    const Cliente *c = cliente();
    m_bar->setTitle(u"ENI vs LDA • %1 • %2"_s.arg(c ? c->nome : QString()).arg(m_ano));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    const std::pair<QToolButton *, QString> tips[] = {
        {m_copyButton, _t(u"Copiar relatório"_s, u"Copy report"_s)},
        {m_printButton, _t(u"Imprimir"_s, u"Print"_s)},
        {m_emailButton, u"Email"_s},
        {m_pdfButton, _t(u"Gerar PDF"_s, u"Generate PDF"_s)},
        {m_attachButton, _t(u"Guardar como anexo"_s, u"Save as attachment"_s)},
        {m_clearButton, _t(u"Limpar"_s, u"Clear"_s)},
    };
    for (const auto &[button, tip] : tips) {
        button->setToolTip(tip);
        button->setAccessibleName(tip);
    }
    m_saveButton->setIdleText(_t(u"Guardar"_s, u"Save"_s));
    m_saveButton->setBusyText(_t(u"Aguarda..."_s, u"Please wait..."_s));
    m_storage->setLang(lang());

    for (const CampoTexts &t : kCampos) {
        SimNumberField *f = field(t.campo);
        f->setLang(lang());
        f->setCaption(_t(QString::fromUtf16(t.pt), QString::fromUtf16(t.en)));
        if (t.hint)
            f->setPlaceholder(QString::fromUtf16(t.hint));
        if (t.notePt)
            f->setNote(_t(QString::fromUtf16(t.notePt), QString::fromUtf16(t.noteEn)));
        else if (eniLdaCalculado(t.campo))
            f->setNote(_t(u"Calculado automaticamente"_s, u"Auto-calculated"_s));
    }
    // The growth-cost field has no hint in the table, so its placeholder is set here, in the
    // current language.
    field(EniLdaCampo::custosCrescimentoPct)->setPlaceholder(_t(u"0 = custos fixos"_s, u"0 = fixed costs"_s));
    m_estruturaTitle->setText(_t(u"Inputs — Estrutura anual (estimada)"_s, u"Inputs — Annual structure (estimate)"_s));
    m_needTitle->setText(_t(u"Inputs — Necessidade do sócio"_s, u"Inputs — Partner needs"_s));
    m_eniTitle->setText(_t(u"Inputs — ENI"_s, u"Inputs — Sole trader"_s));
    m_ldaTitle->setText(_t(u"Inputs — LDA"_s, u"Inputs — Ltd"_s));
    m_advanced->setTitle(_t(u"Ajustes avançados"_s, u"Advanced settings"_s));
    m_advanced->setSubtitle(_t(u"Ajusta as taxas/assunções usadas nos cálculos automáticos."_s,
                               u"Adjust the rates/assumptions used in auto-calculations."_s));
    m_resetButton->setText(_t(u"Repor valores padrão"_s, u"Reset defaults"_s));
    m_advancedNote->setText(_t(u"Valores aproximados. Confirma com contabilista."_s,
                               u"Approximate values. Confirm with an accountant."_s));
    m_growthTitle->setText(_t(u"Cenários de crescimento"_s, u"Growth scenarios"_s));
    m_summaryTitle->setText(_t(u"Resumo automático"_s, u"Auto summary"_s));
    for (int i = 0; i < m_summaryLabels.size(); ++i)
        m_summaryLabels[i]->setText(_t(QString::fromUtf16(kSummary[i].first), QString::fromUtf16(kSummary[i].second)));
    m_previewTitle->setText(_t(u"Pré-visualização do relatório"_s, u"Report preview"_s));
    // Refreshes the saved-at line and the redrawn report so they use the new language.
    refreshState();
}

// Redraws the warning icon in the theme's on-error colour at 22×22 times the device pixel ratio,
// then repaints the page.
void EniLdaPage::themeChanged()
{
    m_errorIcon->setPixmap(themedIcon(IconName::warning, theme()->color(ColorRole::onErrorContainer))
                               .pixmap(QSize(22, 22) * devicePixelRatioF()));
    update();
}

} // namespace lumedra
