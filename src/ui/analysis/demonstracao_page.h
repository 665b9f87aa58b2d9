// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "ui/kit/page.h"

class QComboBox;
class QLabel;

namespace lumedra {

struct AppContext;
class DemonstracaoTabela;
class PageHost;
class TopBar;

/**
 * A read-only statement of one client and year with a month picker: the income statement by
 * nature or the cash-flow statement, each in a month column and a year-to-date column.
 */
class DemonstracaoPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DemonstracaoPage)

public:
    enum class Kind { drNatureza, fluxoCaixa };

    DemonstracaoPage(Kind kind, AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                     PageHost &host, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    int mes() const { return m_mesSel; }
    void setMes(int mes);
    void refresh();

protected:
    void retranslate() override;

private:
    Kind m_kind;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    int m_mesSel;

    TopBar *m_bar;
    QComboBox *m_mes;
    QLabel *m_nota;
    DemonstracaoTabela *m_tabela;
};

} // namespace lumedra
