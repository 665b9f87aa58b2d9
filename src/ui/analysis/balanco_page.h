// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "ui/kit/page.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace lumedra {

struct AppContext;
class Card;
class Chip;
class PageHost;
class TopBar;

/**
 * The balance sheet of one client at the end of a chosen month, with the change against the
 * previous month, the end-of-month history and the traffic light, all recomputed on change.
 */
class BalancoPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalancoPage)

public:
    BalancoPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang, PageHost &host,
                QWidget *parent = nullptr);

    int mes() const { return m_mesSel; }
    void setMes(int mes);
    void refresh();
    void themeChanged() override;

protected:
    void retranslate() override;

private:
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    int m_mesSel = 1;
    bool m_variacao = false;
    bool m_historico = false;

    TopBar *m_bar;
    QComboBox *m_mes;
    QLabel *m_nota;
    QLabel *m_variacaoLabel;
    QCheckBox *m_variacaoSwitch;
    QLabel *m_historicoLabel;
    QCheckBox *m_historicoSwitch;
    Card *m_historicoCard;
    QLabel *m_historicoTitulo;
    QVBoxLayout *m_historicoLinhas;
    QLabel *m_historicoNota;
    QGridLayout *m_grid;
    QList<QWidget *> m_linhaWidgets;
    QList<QLabel *> m_labels;
    QList<QLabel *> m_valores;
    QList<QLabel *> m_deltas;
    QLabel *m_semaforoTitulo;
    Chip *m_semaforo;
};

} // namespace lumedra
