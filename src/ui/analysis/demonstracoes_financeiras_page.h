// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "ui/kit/page.h"

#include <QList>

class QLabel;

namespace lumedra {

struct AppContext;
class Card;
class PageHost;
class TopBar;

/// The statements' launch pad: a note and three tiles opening the balance sheet, the income
/// statement by nature and the cash-flow statement.
class DemonstracoesFinanceirasPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DemonstracoesFinanceirasPage)

public:
    DemonstracoesFinanceirasPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                                 PageHost &host, QWidget *parent = nullptr);

    /// Opens statement @p index: 0 balance sheet, 1 income statement, 2 cash flow.
    void open(int index);

protected:
    void retranslate() override;

private:
    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    PageHost &m_host;
    TopBar *m_bar;
    QLabel *m_nota;
    QList<QLabel *> m_titulos;
};

} // namespace lumedra
