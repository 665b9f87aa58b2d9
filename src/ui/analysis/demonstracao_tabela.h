// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/demonstracoes.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace lumedra {

/**
 * The rows of a statement under a header "Line | Month | YTD": the label takes half of the
 * width and each amount a quarter, amounts right-aligned; section titles stand on their own
 * line and dividers separate groups. Rows of the same shape are updated in place.
 * Children: "statementLabel_i", "statementMonth_i", "statementYtd_i".
 */
class DemonstracaoTabela final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DemonstracaoTabela)

public:
    explicit DemonstracaoTabela(QWidget *parent = nullptr);

    void setHeader(const QString &label, const QString &month, const QString &ytd);
    void setLinhas(const QList<LinhaDemonstracao> &linhas);

private:
    void rebuild(const QList<LinhaDemonstracao> &linhas);

    QGridLayout *m_grid;
    QLabel *m_headLabel;
    QLabel *m_headMonth;
    QLabel *m_headYtd;
    QList<LinhaDemonstracao::Tipo> m_shape;
    QList<QWidget *> m_rowWidgets;
    QList<QLabel *> m_labels;
    QList<QLabel *> m_months;
    QList<QLabel *> m_ytds;
};

} // namespace lumedra
