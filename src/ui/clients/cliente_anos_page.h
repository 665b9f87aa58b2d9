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
class TopBar;

/**
 * A client's years, in the order they were added: "Criar Ano" adds one of the offered years,
 * the bin deletes one after a confirmation and the password; a tile opens the year's hub.
 * Both changes save the client row at once, and a deleted year's per-year rows go with it.
 */
class ClienteAnosPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClienteAnosPage)

public:
    ClienteAnosPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, AppLang lang, PageHost &host,
                    std::function<void()> changed, std::function<void(const Cliente &)> saveCliente,
                    std::function<void(const QString &, int)> deleteYearRows, QWidget *parent = nullptr);

    /// The client shown, looked up in the shell's list each time (the list may grow meanwhile).
    Cliente *cliente() const;

    QCoro::Task<> criarAno();
    QCoro::Task<> eliminarAno(int year);
    void openHub(int year);
    void refresh();
    void themeChanged() override;

protected:
    void retranslate() override;

private:
    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    PageHost &m_host;
    std::function<void()> m_changed;
    std::function<void(const Cliente &)> m_saveCliente;
    std::function<void(const QString &, int)> m_deleteYearRows;
    TopBar *m_bar;
    QLabel *m_header;
    QPushButton *m_new;
    QLabel *m_empty;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
};

} // namespace lumedra
