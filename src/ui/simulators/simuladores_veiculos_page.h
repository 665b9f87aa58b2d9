// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/simulators/veiculo_vista.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <QList>

class QAction;
class QLabel;
class QToolButton;

namespace lumedra {

struct AppContext;
class Card;
class PageHost;
class TopBar;
class VeiculoAvancadoPanel;
class VeiculoCenarioCard;

/**
 * The vehicle simulator of one client and year: scenarios A and B side by side, the best total
 * cost, company versus personal use, and the advanced panel. Every change recomputes the page
 * from the two scenarios; nothing is stored. The menu clears, exports the comparison as CSV or
 * prints it.
 */
class SimuladoresVeiculosPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimuladoresVeiculosPage)

public:
    SimuladoresVeiculosPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                            PageHost &host, QWidget *parent = nullptr);

    const VeiculoSimPar &cenarios() const { return m_par; }
    /// Replaces both scenarios (demo inputs) and shows them.
    void setCenarios(const VeiculoSimPar &par);

    bool advancedOpen() const { return m_advancedOpen; }
    void setAdvancedOpen(bool open);

    /// The menu's entries.
    void clear();
    QCoro::Task<> exportCsv();
    QCoro::Task<> print();

    void themeChanged() override;

protected:
    void retranslate() override;

private:
    Cliente *cliente() const { return findCliente(m_clientes, m_clienteId); }
    QString baseName() const;
    void redraw(bool force = false);

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    PageHost &m_host;
    VeiculoSimPar m_par;
    bool m_advancedOpen = false;
    bool m_exporting = false;

    TopBar *m_bar;
    QToolButton *m_advancedButton;
    QToolButton *m_menuButton;
    QAction *m_clearAction;
    QAction *m_exportAction;
    QAction *m_printAction;
    QLabel *m_goalTitle;
    QLabel *m_goalText;
    VeiculoCenarioCard *m_cardA;
    VeiculoCenarioCard *m_cardB;
    QLabel *m_best;
    QLabel *m_compareTitle;
    QLabel *m_compareText;
    QLabel *m_compareNote;
    struct CompareColumn {
        QLabel *title;
        QList<QLabel *> labels;
        QList<QLabel *> values;
    };
    CompareColumn m_compareA;
    CompareColumn m_compareB;
    VeiculoAvancadoPanel *m_advanced;
};

} // namespace lumedra
