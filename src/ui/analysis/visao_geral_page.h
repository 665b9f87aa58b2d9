// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/visao_geral.h"
#include "core/clients/cliente.h"
#include "ui/kit/page.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace lumedra {

struct AppContext;
class Card;
class KpiTile;
class LabelValueList;
class PageHost;
class TopBar;

/**
 * The overview of one client and year up to a chosen month: six headline figures, four cards
 * of ratios, the manager-vs-owner summary and, on request, the month-by-month table. The two
 * variable-cost shares are its only inputs and live while it is open.
 */
class VisaoGeralPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VisaoGeralPage)

public:
    VisaoGeralPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                   PageHost &host, QWidget *parent = nullptr);

    const VisaoGeralEntrada &entrada() const { return m_entrada; }
    /// Recomputes every figure from the client record.
    void refresh();
    void themeChanged() override;

protected:
    void retranslate() override;

private:
    void setMes(int mes);
    QTableWidget *tabela();
    void percentEdited(QLineEdit *field, double VisaoGeralEntrada::*share);

    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    VisaoGeralEntrada m_entrada;
    bool m_cumulativo = false;

    TopBar *m_bar;
    QComboBox *m_mes;
    QLabel *m_cumulativoLabel;
    QCheckBox *m_cumulativoSwitch;
    Card *m_tabelaCard;
    QLabel *m_tabelaTitulo;
    QLabel *m_tabelaDica;
    QTableWidget *m_tabela = nullptr;
    QList<KpiTile *> m_destaques;
    QList<QLabel *> m_seccaoTitulos;
    QList<LabelValueList *> m_seccoes;
    QLabel *m_assuncoes;
    QLabel *m_pctFseLabel;
    QLabel *m_pctOutrosLabel;
    QLineEdit *m_pctFse;
    QLineEdit *m_pctOutros;
    QLabel *m_comparativoHeading;
    QLabel *m_comparativoTitulo;
    LabelValueList *m_comparativo;
    QList<VisaoGeralLinhaMes> m_linhas;
};

} // namespace lumedra
