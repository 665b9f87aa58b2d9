// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/posicao_dialog.h"

#include "ui/kit/button_variant.h"
#include "ui/kit/choice_chip_group.h"
#include "ui/kit/dialog_await.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// The dialog's starting width, also used as the threshold for the indicator column count.
constexpr int kWidth = 520;

// Number fields are plain line edits with a numeric input hint only. Nothing is checked while
// typing; validarPosicaoForm checks the text when saving.
QLineEdit *numberField(QWidget *parent, const QString &name, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return e;
}

// textEdited fires only for user edits, not for setText, so rewriting the text here does not call
// itself again. The cursor position is restored because setText moves it to the end.
void upperAsTyped(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
    });
}

} // namespace

// Both dates live in members rather than widgets because they are chosen in a separate calendar
// dialog. The sale date may be absent.
PosicaoDialog::PosicaoDialog(bool acao, const QString &title, const PosicaoForm &initial, int anoPagina, AppLang lang,
                             Theme *theme, TaxText taxText, QWidget *parent)
    : QDialog(parent)
    , m_acao(acao)
    , m_lang(lang)
    , m_anoPagina(anoPagina)
    , m_taxText(std::move(taxText))
    , m_dataUltimoTrade(initial.dataUltimoTrade)
    , m_dataVenda(initial.dataVendaFutura)
{
    const auto t = [lang](const QString &pt, const QString &en) { return _t(lang, pt, en); };
    setObjectName(u"posicaoDialog"_s);
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    resize(kWidth, 640);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setProperty("role", u"dialogTitle"_s);
    titleLabel->setContentsMargins(24, 20, 24, 0);
    outer->addWidget(titleLabel);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->setSpacing(10);
    auto *form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);

    m_simbolo = new QLineEdit(initial.simbolo, body);
    m_simbolo->setObjectName(u"posicaoSimboloEdit"_s);
    upperAsTyped(m_simbolo);
    m_simboloErro = new QLabel(body);
    m_simboloErro->setObjectName(u"posicaoSimboloErro"_s);
    m_simboloErro->setProperty("role", u"error"_s);
    m_simboloErro->hide();
    // Stocks are labelled "Ticker"; any other kind asks for the coin symbol.
    form->addRow(acao ? u"Ticker"_s : t(u"Moeda (símbolo)"_s, u"Coin (symbol)"_s), m_simbolo);
    // The symbol error sits on its own unlabelled row and stays hidden until trySave finds the
    // symbol missing.
    form->addRow(QString(), m_simboloErro);
    // The exchange field exists only for stocks. form() reads a null m_bolsa as an empty exchange.
    if (acao) {
        m_bolsa = new QLineEdit(initial.bolsa, body);
        m_bolsa->setObjectName(u"posicaoBolsaEdit"_s);
        upperAsTyped(m_bolsa);
        form->addRow(t(u"Bolsa (opcional)"_s, u"Exchange (optional)"_s), m_bolsa);
    }
    m_quantidade = numberField(body, u"posicaoQuantidadeEdit"_s, initial.quantidade);
    m_precoCompra = numberField(body, u"posicaoPrecoCompraEdit"_s, initial.precoCompra);
    form->addRow(t(u"Quantidade"_s, u"Quantity"_s), m_quantidade);
    form->addRow(t(u"Preço de compra"_s, u"Buy price"_s), m_precoCompra);

    m_ultimoButton = new QPushButton(body);
    m_ultimoButton->setObjectName(u"posicaoUltimoTradeButton"_s);
    setButtonVariant(m_ultimoButton, ButtonVariant::outlined);
    form->addRow(t(u"Data compra/último trade"_s, u"Buy/last trade date"_s), m_ultimoButton);
    auto *vendaRow = new QHBoxLayout;
    m_vendaButton = new QPushButton(body);
    m_vendaButton->setObjectName(u"posicaoVendaButton"_s);
    setButtonVariant(m_vendaButton, ButtonVariant::outlined);
    m_limparVenda = new QPushButton(t(u"Limpar"_s, u"Clear"_s), body);
    m_limparVenda->setObjectName(u"posicaoLimparVendaButton"_s);
    setButtonVariant(m_limparVenda, ButtonVariant::text);
    vendaRow->addWidget(m_vendaButton, 1);
    vendaRow->addWidget(m_limparVenda);
    form->addRow(t(u"Data futura de venda"_s, u"Planned sell date"_s), vendaRow);
    m_precoVenda = numberField(body, u"posicaoPrecoVendaEdit"_s, initial.precoVenda);
    form->addRow(t(u"Preço de venda estimado (opcional)"_s, u"Estimated sell price (optional)"_s), m_precoVenda);
    m_numerosErro = new QLabel(body);
    m_numerosErro->setObjectName(u"posicaoNumerosErro"_s);
    m_numerosErro->setProperty("role", u"error"_s);
    m_numerosErro->setWordWrap(true);
    m_numerosErro->hide();
    form->addRow(QString(), m_numerosErro);

    m_sentimento = new ChoiceChipGroup(theme, body);
    m_sentimento->setObjectName(u"posicaoSentimento"_s);
    m_sentimento->addChip(sentimentoLabel(SentimentoMercado::bearish, lang), u"sentimento_bearish"_s);
    m_sentimento->addChip(sentimentoLabel(SentimentoMercado::neutral, lang), u"sentimento_neutral"_s);
    m_sentimento->addChip(sentimentoLabel(SentimentoMercado::bullish, lang), u"sentimento_bullish"_s);
    // The chip index is cast to and from SentimentoMercado, here and in form(). The chips must
    // therefore be added in the enum's value order.
    m_sentimento->setCurrentIndex(int(initial.sentimento));
    form->addRow(t(u"Sentimento do mercado"_s, u"Market sentiment"_s), m_sentimento);
    layout->addLayout(form);

    m_imposto = new QLabel(body);
    m_imposto->setObjectName(u"posicaoImpostoForm"_s);
    layout->addWidget(m_imposto);

    m_indicadoresSwitch = new QCheckBox(t(u"Indicadores (opcional)"_s, u"Indicators (optional)"_s), body);
    m_indicadoresSwitch->setObjectName(u"posicaoIndicadoresSwitch"_s);
    auto *subtitle = new QLabel(acao ? t(u"Fundamentais + técnica. Podes preencher manualmente ou deixar em branco."_s,
                                         u"Fundamentals + technical. Fill manually or leave blank."_s)
                                     : t(u"Podes preencher manualmente ou deixar em branco (para integrar API no futuro)."_s,
                                         u"Fill manually or leave blank (for future API integration)."_s),
                                 body);
    subtitle->setWordWrap(true);
    subtitle->setProperty("role", u"muted"_s);
    layout->addWidget(m_indicadoresSwitch);
    layout->addWidget(subtitle);
    m_indicadoresBox = new QWidget(body);
    m_indicadoresBox->setObjectName(u"posicaoIndicadoresBox"_s);
    m_indicadoresGrid = new QGridLayout(m_indicadoresBox);
    m_indicadoresGrid->setContentsMargins(0, 0, 0, 0);
    // Builds one labelled cell per indicator, named indicador_0, indicador_1 and so on. value(i)
    // leaves a field empty when the initial list is shorter than the labels.
    const QStringList labels = indicadoresFormLabels(acao, lang);
    for (int i = 0; i < labels.size(); ++i) {
        auto *cell = new QWidget(m_indicadoresBox);
        auto *v = new QVBoxLayout(cell);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(new QLabel(labels[i], cell));
        auto *edit = numberField(cell, u"indicador_%1"_s.arg(i), initial.indicadores.value(i));
        v->addWidget(edit);
        m_indicadorCells << cell;
        m_indicadores << edit;
        // Editing an indicator hides the shared numbers error until the next save attempt. Unlike
        // the price and quantity fields, indicators do not refresh the tax text.
        connect(edit, &QLineEdit::textEdited, this, [this] { m_numerosErro->hide(); });
    }
    layout->addWidget(m_indicadoresBox);
    layout->addStretch(1);
    // The box starts hidden and follows the switch. trySave turns the switch on when an indicator
    // is invalid.
    m_indicadoresBox->setVisible(false);
    connect(m_indicadoresSwitch, &QCheckBox::toggled, m_indicadoresBox, &QWidget::setVisible);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(24, 8, 24, 16);
    row->addStretch(1);
    auto *cancel = new QPushButton(t(u"Cancelar"_s, u"Cancel"_s), this);
    cancel->setObjectName(u"posicaoCancelButton"_s);
    // Cancel is not auto-default, so Enter triggers Save, the dialog's default button.
    cancel->setAutoDefault(false);
    setButtonVariant(cancel, ButtonVariant::text);
    auto *save = new QPushButton(t(u"Guardar"_s, u"Save"_s), this);
    save->setObjectName(u"posicaoSaveButton"_s);
    save->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(save);
    outer->addLayout(row);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &PosicaoDialog::trySave);
    connect(m_ultimoButton, &QPushButton::clicked, this, [this] { pickDate(false); });
    connect(m_vendaButton, &QPushButton::clicked, this, [this] { pickDate(true); });
    // Clearing the planned sale date resets it to absent, then refreshes the button text and the
    // tax estimate.
    connect(m_limparVenda, &QPushButton::clicked, this, [this] {
        m_dataVenda.reset();
        refreshDates();
        refreshTax();
    });
    // The tax text depends on quantity, buy price and sell price, so it is recomputed on each user
    // edit of them.
    for (QLineEdit *e : {m_quantidade, m_precoCompra, m_precoVenda})
        connect(e, &QLineEdit::textEdited, this, &PosicaoDialog::refreshTax);
    connect(m_simbolo, &QLineEdit::textEdited, this, [this] { m_simboloErro->hide(); });

    // Fills the date buttons and the tax text, and places the indicator cells for the current
    // width.
    refreshDates();
    refreshTax();
    layoutIndicators();
    m_simbolo->setFocus();
}

// Collects the widgets' current text as-is, with no parsing. A sentiment index of -1 (no chip
// chosen) is clamped to 0, the first enum value.
PosicaoForm PosicaoDialog::form() const
{
    PosicaoForm f;
    f.simbolo = m_simbolo->text();
    f.bolsa = m_bolsa ? m_bolsa->text() : QString();
    f.quantidade = m_quantidade->text();
    f.precoCompra = m_precoCompra->text();
    f.precoVenda = m_precoVenda->text();
    f.dataUltimoTrade = m_dataUltimoTrade;
    f.dataVendaFutura = m_dataVenda;
    f.sentimento = SentimentoMercado(std::max(m_sentimento->currentIndex(), 0));
    for (const QLineEdit *e : m_indicadores)
        f.indicadores << e->text();
    return f;
}

void PosicaoDialog::refreshDates()
{
    // The last-trade date always exists. The sale button shows a dash when there is no sale date,
    // and Clear is enabled only when one is set.
    m_ultimoButton->setText(m_dataUltimoTrade.date().toString(u"yyyy-MM-dd"_s));
    m_vendaButton->setText(m_dataVenda ? m_dataVenda->date().toString(u"yyyy-MM-dd"_s) : u"—"_s);
    m_limparVenda->setEnabled(m_dataVenda.has_value());
}

void PosicaoDialog::refreshTax()
{
    // taxText may be empty; then the tax label keeps its old text, which is blank at first.
    if (m_taxText)
        m_imposto->setText(m_taxText(form()));
}

QCoro::Task<> PosicaoDialog::pickDate(bool venda)
{
    // The coroutine resumes only after the calendar dialog closes. The QPointer lets it notice if
    // this dialog was destroyed meanwhile.
    QPointer<PosicaoDialog> self(this);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"posicaoDateDialog"_s);
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(u"posicaoCalendar"_s);
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    // The sale picker opens on the current sale date, or on 31 December of the page's year when
    // there is none.
    const QDate at = venda ? (m_dataVenda ? m_dataVenda->date() : QDate(m_anoPagina, 12, 31)) : m_dataUltimoTrade.date();
    calendar->setSelectedDate(at);
    layout->addWidget(calendar);
    // A single click or an activation (double click or Enter) on a date accepts at once.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    connect(calendar, &QCalendarWidget::clicked, dialog, &QDialog::accept);
    QPointer<QDialog> guard(dialog);
    const int result = co_await openAndAwait(dialog);
    // If either dialog is gone when the await returns, nothing is read and nothing changes.
    if (!guard || !self)
        co_return;
    // The date is read before deleteLater, and deleteLater leaves the calendar alive until the
    // event loop runs.
    const QDate chosen = calendar->selectedDate();
    guard->deleteLater();
    if (result != QDialog::Accepted)
        co_return;
    // The chosen day is stored at midnight.
    const QDateTime when(chosen, QTime(0, 0));
    if (venda)
        m_dataVenda = when;
    else
        m_dataUltimoTrade = when;
    refreshDates();
    refreshTax();
}

void PosicaoDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutIndicators();
}

void PosicaoDialog::layoutIndicators()
{
    // Wider than 520 px gives 3 columns, otherwise 2. For example, with 3 columns, cell 7 lands at
    // row 2, column 1. The early return means most resizes skip the relayout.
    const int columns = width() > kWidth ? 3 : 2;
    if (columns == m_columns)
        return;
    m_columns = columns;
    // Every cell is taken out before being re-added, so none keeps its old grid position.
    for (QWidget *cell : std::as_const(m_indicadorCells))
        m_indicadoresGrid->removeWidget(cell);
    for (int i = 0; i < m_indicadorCells.size(); ++i)
        m_indicadoresGrid->addWidget(m_indicadorCells[i], i / columns, i % columns);
}

void PosicaoDialog::trySave()
{
    const PosicaoFormErros e = validarPosicaoForm(form());
    // The error texts are set on each attempt; only their visibility depends on the result.
    m_simboloErro->setText(_t(m_lang, u"Obrigatório"_s, u"Required"_s));
    m_simboloErro->setVisible(e.simboloEmFalta);
    const bool numeros = e.quantidadeInvalida || e.precoCompraInvalido || e.precoVendaInvalido
        || !e.indicadoresInvalidos.isEmpty();
    m_numerosErro->setText(_t(m_lang, u"Há valores que não são números: corrige-os para guardar."_s,
                              u"Some values are not numbers: correct them to save."_s));
    m_numerosErro->setVisible(numeros);
    // Opens the indicators box so an invalid indicator is in view.
    if (!e.indicadoresInvalidos.isEmpty())
        m_indicadoresSwitch->setChecked(true);
    // The dialog closes only when no error is found; otherwise it stays open showing the errors.
    if (!e.any())
        accept();
}

} // namespace lumedra
