// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/posicao_card.h"

#include "ui/kit/chip.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Builds a word-wrapped plain-text label, so markup in the data is shown as typed. The "role"
// dynamic property is set only when a role is given.
QLabel *label(QWidget *parent, const QString &name, const QString &role = {})
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

QToolButton *iconButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIconSize(QSize(18, 18));
    return b;
}

// bearish gives the error tone and bullish the tertiary tone. neutral, and any value not listed in
// the switch, gets the neutral tone.
ChipTone toneOf(SentimentoMercado s)
{
    switch (s) {
    case SentimentoMercado::bearish: return ChipTone::error;
    case SentimentoMercado::bullish: return ChipTone::tertiary;
    case SentimentoMercado::neutral: break;
    }
    return ChipTone::neutral;
}

} // namespace

// The binding calls applyTheme on each theme change, so the button icons and the profit colour
// follow the theme.
PosicaoCard::PosicaoCard(const QString &id, SentimentoMercado sentimento, Theme *theme, QWidget *parent)
    : Card(parent)
    , m_id(id)
    , m_sentimento(sentimento)
    , m_binding(new ThemeBinding(this, theme, [this] { applyTheme(); }))
{
    // The object name carries the id. For example, id "42" gives "posicao_42".
    setObjectName(u"posicao_"_s + id);
    auto *head = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_titulo = label(this, u"posicaoTitulo"_s, u"sectionTitle"_s);
    m_subtitulo = label(this, u"posicaoSubtitulo"_s, u"muted"_s);
    texts->addWidget(m_titulo);
    texts->addWidget(m_subtitulo);
    m_chip = new Chip(QString(), toneOf(sentimento), theme, this);
    m_chip->setObjectName(u"posicaoSentimentoChip"_s);
    m_chip->setFocusPolicy(Qt::NoFocus);
    m_edit = iconButton(this, u"posicaoEditButton"_s);
    m_delete = iconButton(this, u"posicaoDeleteButton"_s);
    m_fold = iconButton(this, u"posicaoFoldButton"_s);
    head->addLayout(texts, 1);
    head->addWidget(m_chip);
    head->addWidget(m_edit);
    head->addWidget(m_delete);
    head->addWidget(m_fold);
    body()->addLayout(head);

    m_detalhe = new QWidget(this);
    m_detalhe->setObjectName(u"posicaoDetalhe"_s);
    auto *detalhe = new QVBoxLayout(m_detalhe);
    detalhe->setContentsMargins(0, 4, 0, 0);
    m_preco = label(m_detalhe, u"posicaoPreco"_s);
    m_lucro = label(m_detalhe, u"posicaoLucro"_s);
    m_imposto = label(m_detalhe, u"posicaoImposto"_s);
    m_legenda = label(m_detalhe, u"posicaoLegenda"_s, u"muted"_s);
    m_chips = new QGridLayout;
    m_chips->setSpacing(6);
    m_perguntas = label(m_detalhe, u"posicaoPerguntas"_s, u"muted"_s);
    detalhe->addWidget(m_preco);
    detalhe->addWidget(m_lucro);
    detalhe->addWidget(m_imposto);
    detalhe->addWidget(m_legenda);
    detalhe->addLayout(m_chips);
    detalhe->addWidget(m_perguntas);
    body()->addWidget(m_detalhe);

    // Both signals carry the card's own id, so a receiver connected to many cards can tell which
    // position is meant.
    connect(m_edit, &QToolButton::clicked, this, [this] { Q_EMIT editRequested(m_id); });
    connect(m_delete, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(m_id); });
    connect(m_fold, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    // setExpanded(false) hides the detail and sets the fold icon. applyTheme then sets the edit
    // and delete icons and the profit colour.
    setExpanded(false);
    applyTheme();
}

void PosicaoCard::setVista(const PosicaoCardVista &v, const QString &editTip, const QString &deleteTip)
{
    m_titulo->setText(v.titulo);
    m_subtitulo->setText(v.subtitulo);
    m_chip->setText(v.sentimento);
    m_edit->setToolTip(editTip);
    m_delete->setToolTip(deleteTip);
    m_preco->setText(v.precoAtual);
    m_lucro->setText(v.lucroAtual);
    m_lucroPositivo = v.lucroPositivo;
    m_imposto->setText(v.imposto);
    m_legenda->setText(v.legendaIndicadores);
    // Indicator chips are only ever added, never removed. Each new chip goes into a 4-column grid
    // at row index/4, column index%4, so the fifth chip (index 4) sits at row 1, column 0.
    while (m_indicadores.size() < v.indicadores.size()) {
        auto *chip = new Chip(QString(), ChipTone::outline, m_binding->theme(), m_detalhe);
        chip->setObjectName(u"posicaoIndicador"_s);
        chip->setFocusPolicy(Qt::NoFocus);
        m_chips->addWidget(chip, int(m_indicadores.size()) / 4, int(m_indicadores.size()) % 4);
        m_indicadores << chip;
    }
    // value(i) returns an empty string past the end of the new list. Chips left over from a longer
    // earlier list stay in place with empty text.
    for (int i = 0; i < m_indicadores.size(); ++i)
        m_indicadores[i]->setText(v.indicadores.value(i));
    m_perguntas->setText(v.perguntas);
    // The questions line takes no space when there are none.
    m_perguntas->setVisible(!v.perguntas.isEmpty());
    // The profit sign may have changed, so the profit colour is recomputed.
    applyTheme();
}

void PosicaoCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_detalhe->setVisible(expanded);
    // A down chevron means unfolded and a right chevron means folded. The colour is read from the
    // binding each time, so a theme change is followed.
    m_fold->setIcon(themedIcon(expanded ? IconName::chevronDown : IconName::chevronRight,
                               m_binding->color(ColorRole::onSurfaceVariant)));
}

void PosicaoCard::applyTheme()
{
    const QColor muted = m_binding->color(ColorRole::onSurfaceVariant);
    m_edit->setIcon(themedIcon(IconName::edit, muted));
    m_delete->setIcon(themedIcon(IconName::trash, m_binding->color(ColorRole::error)));
    // Reapplies the fold icon in the new theme's colour without changing the folded state.
    setExpanded(m_expanded);
    // Green when in profit, red at a loss, plain without a price.
    const QColor c = !m_lucroPositivo ? m_binding->color(ColorRole::onSurface)
        : *m_lucroPositivo            ? m_binding->color(ColorRole::tertiary)
                                      : m_binding->color(ColorRole::error);
    // Sets the colour through a style sheet using the colour's name().
    m_lucro->setStyleSheet(u"color: %1;"_s.arg(c.name()));
}

} // namespace lumedra
