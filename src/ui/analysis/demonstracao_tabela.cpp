// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/demonstracao_tabela.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Every cell is plain text, selectable with the mouse and centred vertically; bold is used for
// headers, section titles and highlighted lines.
QLabel *cell(QWidget *parent, Qt::Alignment align, bool bold)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

DemonstracaoTabela::DemonstracaoTabela(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(6);
    // Stretches of 2:1:1 give the label column half of the spare width and each amount column a
    // quarter.
    m_grid->setColumnStretch(0, 2);
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(2, 1);
    m_headLabel = cell(this, Qt::AlignLeft, true);
    m_headMonth = cell(this, Qt::AlignRight, true);
    m_headYtd = cell(this, Qt::AlignRight, true);
    m_headLabel->setObjectName(u"statementHeadLabel"_s);
    m_headMonth->setObjectName(u"statementHeadMonth"_s);
    m_headYtd->setObjectName(u"statementHeadYtd"_s);
    for (QLabel *h : {m_headLabel, m_headMonth, m_headYtd})
        h->setProperty("role", u"muted"_s);
    // The header takes grid row 0; statement lines start at row 1.
    m_grid->addWidget(m_headLabel, 0, 0);
    m_grid->addWidget(m_headMonth, 0, 1);
    m_grid->addWidget(m_headYtd, 0, 2);
}

void DemonstracaoTabela::setHeader(const QString &label, const QString &month, const QString &ytd)
{
    m_headLabel->setText(label);
    m_headMonth->setText(month);
    m_headYtd->setText(ytd);
}

void DemonstracaoTabela::rebuild(const QList<LinhaDemonstracao> &linhas)
{
    // Rebuilding deletes every row widget and clears the parallel lists. Those lists keep one
    // entry per line, with nullptr marking a cell the line does not have.
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    m_labels.clear();
    m_months.clear();
    m_ytds.clear();
    m_shape.clear();
    int row = 1;
    for (int i = 0; i < linhas.size(); ++i, ++row) {
        const LinhaDemonstracao &l = linhas[i];
        m_shape << l.tipo;
        // A divider is a plain horizontal line across all three columns and has no cells to fill.
        if (l.tipo == LinhaDemonstracao::Tipo::divisor) {
            auto *line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            m_grid->addWidget(line, row, 0, 1, 3);
            m_rowWidgets << line;
            m_labels << nullptr;
            m_months << nullptr;
            m_ytds << nullptr;
            continue;
        }
        const bool seccao = l.tipo == LinhaDemonstracao::Tipo::seccao;
        QLabel *label = cell(this, Qt::AlignLeft, seccao || l.destaque);
        // Object names use the line's index in linhas, so the indices taken by dividers never
        // appear as statementLabel_i.
        label->setObjectName(u"statementLabel_%1"_s.arg(i));
        // A section title spans all three columns and has no amounts.
        if (seccao) {
            label->setProperty("role", u"sectionTitle"_s);
            m_grid->addWidget(label, row, 0, 1, 3);
            m_rowWidgets << label;
            m_labels << label;
            m_months << nullptr;
            m_ytds << nullptr;
            continue;
        }
        QLabel *month = cell(this, Qt::AlignRight, l.destaque);
        QLabel *ytd = cell(this, Qt::AlignRight, l.destaque);
        month->setObjectName(u"statementMonth_%1"_s.arg(i));
        ytd->setObjectName(u"statementYtd_%1"_s.arg(i));
        m_grid->addWidget(label, row, 0);
        m_grid->addWidget(month, row, 1);
        m_grid->addWidget(ytd, row, 2);
        m_rowWidgets << label << month << ytd;
        m_labels << label;
        m_months << month;
        m_ytds << ytd;
    }
}

void DemonstracaoTabela::setLinhas(const QList<LinhaDemonstracao> &linhas)
{
    // Lines have the same shape when their count and each line's tipo match what was built. Only
    // then are the widgets reused: changing month with the same ten lines makes no widget and only
    // sets ten rows of text. An empty list against an empty shape does nothing.
    bool same = linhas.size() == m_shape.size();
    for (int i = 0; same && i < linhas.size(); ++i)
        same = linhas[i].tipo == m_shape[i];
    if (!same)
        rebuild(linhas);
    for (int i = 0; i < linhas.size(); ++i) {
        // The null checks skip the cells that dividers and section titles lack. After a rebuild
        // each list has one entry per line, so every index here is in range.
        if (m_labels[i])
            m_labels[i]->setText(linhas[i].label);
        if (m_months[i])
            m_months[i]->setText(linhas[i].mes);
        if (m_ytds[i])
            m_ytds[i]->setText(linhas[i].ytd);
    }
}

} // namespace lumedra
