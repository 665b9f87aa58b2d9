// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/relatorio_drill_down_sheet.h"

#include "ui/kit/icons.h"
#include "ui/kit/theme.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Builds the sheet as a child of @p page rather than as a layout item, so it can float over the
// page. It holds a grab handle, a header (title, kind filter and close button) and a scrollable
// list. It starts hidden; open() shows it. @p page must not be null because the sheet installs
// itself as its event filter. @p theme may be null.
RelatorioDrillDownSheet::RelatorioDrillDownSheet(Theme *theme, QWidget *page)
    : QFrame(page)
    , m_theme(theme)
{
    setObjectName(u"drillDownSheet"_s);
    setProperty("kit", u"card"_s);
    setProperty("tone", u"high"_s);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 16);
    layout->setSpacing(10);
    auto *handle = new QFrame(this);
    handle->setObjectName(u"drillDownHandle"_s);
    handle->setFixedSize(40, 4);
    handle->setAutoFillBackground(true);
    // Without a theme the handle keeps its default palette colour.
    if (theme) {
        QPalette p = handle->palette();
        p.setColor(QPalette::Window, theme->color(ColorRole::outline));
        handle->setPalette(p);
    }
    layout->addWidget(handle, 0, Qt::AlignHCenter);

    auto *header = new QHBoxLayout;
    m_titulo = new QLabel(this);
    m_titulo->setProperty("role", u"sectionTitle"_s);
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(u"drillKindCombo"_s);
    // Item 0 carries -1, which stands for "no kind chosen". The lambda below and setFiltro both
    // map -1 to and from std::nullopt. Its text is filled by setLang.
    m_tipo->addItem(QString(), -1);
    // Each kind is stored as its int value, so currentData() converts back to the same
    // PressupostoTipo.
    for (const PressupostoTipo t : allPressupostoTipos())
        m_tipo->addItem(tipoName(t), static_cast<int>(t));
    m_fechar = new QToolButton(this);
    m_fechar->setObjectName(u"drillDownClose"_s);
    // Without a theme the icon is asked for with a default-constructed, invalid QColor.
    m_fechar->setIcon(themedIcon(IconName::close, theme ? theme->color(ColorRole::onSurface) : QColor()));
    header->addWidget(m_titulo, 1);
    header->addWidget(m_tipo);
    header->addWidget(m_fechar);
    layout->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    list->setObjectName(u"drillDownList"_s);
    m_lista = new QVBoxLayout(list);
    m_lista->setContentsMargins(0, 0, 0, 0);
    m_lista->setSpacing(0);
    // The placeholder stays first in the list for the sheet's whole life. setLinhas also uses its
    // parent widget as the parent of every row.
    m_vazio = new QLabel(u"—"_s, list);
    m_vazio->setObjectName(u"drillDownEmpty"_s);
    m_vazio->setProperty("role", u"muted"_s);
    m_lista->addWidget(m_vazio);
    // The trailing stretch keeps rows packed at the top. setLinhas always inserts before it, at
    // count() - 1.
    m_lista->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);

    // Only user changes reach this lambda, because setFiltro blocks the combo's signals. For
    // example, choosing the first item reads -1 and emits std::nullopt.
    connect(m_tipo, &QComboBox::currentIndexChanged, this, [this] {
        const int v = m_tipo->currentData().toInt();
        Q_EMIT filterChosen(v < 0 ? std::nullopt : std::optional(static_cast<PressupostoTipo>(v)));
    });
    // Closing only hides the sheet, so the rows and the filter are still there at the next open().
    connect(m_fechar, &QToolButton::clicked, this, &QWidget::hide);
    // The sheet is not managed by the page's layout, so it follows page resizes through
    // eventFilter.
    page->installEventFilter(this);
    hide();
    // Fills the texts using the default language, pt, until the page calls setLang.
    setLang(m_lang);
}

// Only item 0 of the combo is retranslated. The kind items keep the tipoName texts they got in the
// constructor.
void RelatorioDrillDownSheet::setLang(AppLang lang)
{
    m_lang = lang;
    m_titulo->setText(_t(lang, u"Drill-down do mês"_s, u"Month drill-down"_s));
    m_tipo->setItemText(0, _t(lang, u"Todos"_s, u"All"_s));
    m_tipo->setToolTip(_t(lang, u"Filtrar tipo"_s, u"Filter type"_s));
    // Copies the tooltip, so it has to run after setToolTip.
    m_tipo->setAccessibleName(m_tipo->toolTip());
    m_fechar->setToolTip(_t(lang, u"Fechar"_s, u"Close"_s));
}

void RelatorioDrillDownSheet::setFiltro(std::optional<PressupostoTipo> tipo)
{
    // Blocking keeps a page-driven sync from emitting filterChosen back to the page and starting a
    // loop. If the kind is not in the combo, findData gives -1 and the selection is cleared.
    const QSignalBlocker block(m_tipo);
    m_tipo->setCurrentIndex(m_tipo->findData(tipo ? static_cast<int>(*tipo) : -1));
}

// Rebuilds the whole list. m_rows also holds the separators, so n lines leave 2n - 1 widgets in
// it, while rowCount() reports n.
void RelatorioDrillDownSheet::setLinhas(const QList<RelatorioDrillLinha> &linhas)
{
    // Deleting the old rows and separators also takes them out of m_lista, so only the placeholder
    // and the stretch remain.
    qDeleteAll(m_rows);
    m_rows.clear();
    QWidget *list = m_vazio->parentWidget();
    for (int i = 0; i < linhas.size(); ++i) {
        const RelatorioDrillLinha &l = linhas[i];
        auto *row = new QFrame(list);
        // Rows get indexed names, for example drillRow_0 and drillRow_1.
        row->setObjectName(u"drillRow_%1"_s.arg(i));
        row->setFrameShape(QFrame::NoFrame);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 8, 0, 8);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        // Descriptions are typed by the user: shown as plain text.
        auto *desc = new QLabel(l.descricao, row);
        desc->setObjectName(u"drillDescription"_s);
        desc->setTextFormat(Qt::PlainText);
        desc->setWordWrap(true);
        auto *det = new QLabel(l.detalhe, row);
        det->setObjectName(u"drillDetail"_s);
        det->setTextFormat(Qt::PlainText);
        det->setProperty("role", u"muted"_s);
        texts->addWidget(desc);
        texts->addWidget(det);
        auto *valor = new QLabel(l.valor, row);
        valor->setObjectName(u"drillValue"_s);
        valor->setTextFormat(Qt::PlainText);
        QFont vf = valor->font();
        vf.setBold(true);
        valor->setFont(vf);
        h->addLayout(texts, 1);
        h->addWidget(valor);
        // Inserting at count() - 1 keeps the stretch last. With an empty list, count() is 2
        // (placeholder and stretch), so the first row goes in at index 1.
        m_lista->insertWidget(m_lista->count() - 1, row);
        m_rows << row;
        // Separators go only between rows: 3 lines give 3 rows and 2 separators.
        if (i + 1 < linhas.size()) {
            auto *sep = new QFrame(list);
            sep->setFrameShape(QFrame::HLine);
            m_lista->insertWidget(m_lista->count() - 1, sep);
            m_rows << sep;
        }
    }
    m_count = static_cast<int>(linhas.size());
    // The "—" placeholder is shown only when there are no lines.
    m_vazio->setVisible(linhas.isEmpty());
}

void RelatorioDrillDownSheet::open()
{
    // Placing the sheet before show() means it first appears at its final geometry. raise() lifts
    // it above the page's other children.
    place();
    show();
    raise();
    m_tipo->setFocus();
}

void RelatorioDrillDownSheet::place()
{
    QWidget *page = parentWidget();
    // The height is 55% of the page, but never less than 240, and the sheet is anchored to the
    // bottom edge at full width. A page 1000 high gives 550 at y 450; a page 300 high gives 240 at
    // y 60.
    const int h = std::max(240, page->height() * 55 / 100);
    setGeometry(0, page->height() - h, page->width(), h);
}

bool RelatorioDrillDownSheet::eventFilter(QObject *watched, QEvent *event)
{
    // A hidden sheet is not moved here; open() places it when it is shown. Returning the base
    // result lets the page still handle its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

} // namespace lumedra
