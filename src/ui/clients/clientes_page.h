// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/page.h"
#include "core/clients/cliente.h"

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace lumedra {

struct AppContext;
class PageHost;

/**
 * The client list: a tile per client (name, tax number and contact, years) with Edit and
 * Delete, the "Criar cliente" button, and a click that opens the client's years.
 */
class ClientesPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientesPage)

public:
    struct Actions {
        std::function<void(Cliente)> addCliente;
        std::function<void(Cliente)> updateCliente;
        std::function<void(const QString &)> deleteClienteById;
        std::function<void(const QString &)> openCliente;
    };

    ClientesPage(AppContext &ctx, QList<Cliente> &clientes, AppLang lang, PageHost &host, Actions actions,
                 QWidget *parent = nullptr);

    /// Rebuilds the tiles from the list.
    void refresh();
    void themeChanged() override;

    void openCriar();
    void openEditar(const QString &id);
    QCoro::Task<> apagar(QString id);

protected:
    void retranslate() override;

private:
    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    PageHost &m_host;
    Actions m_actions;
    QLabel *m_header;
    QPushButton *m_new;
    QLabel *m_empty;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
};

} // namespace lumedra
