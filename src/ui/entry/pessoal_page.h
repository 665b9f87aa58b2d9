// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/entry/pessoal_rules.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

namespace lumedra {

struct AppContext;
class Card;
class FloatingButton;
class FuncionariosListWidget;
class FigurasWidget;
class PageHost;
class PessoalPiramideWidget;
class StaffSaveCycle;
class StatusBar;
class TopBar;

/**
 * The staff of one client and year for a chosen month: the sync status, a summary, the month's
 * KPIs, the profitability pyramid and one tile per employee. Employees are added, edited and
 * deleted here (deleting asks for the account password); a tile opens the employee's detail
 * page. Every change is saved 700 ms later, and at once when the page closes.
 */
class PessoalPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PessoalPage)

public:
    PessoalPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                PageHost &host, QWidget *parent = nullptr);
    ~PessoalPage() override;

    int ano() const { return m_ano; }
    int mes() const { return m_mes; }
    void setMes(int mes);
    Cliente *cliente() const;
    StaffSaveCycle *cycle() const { return m_cycle; }

    /// Opens the detail page of the employee at @p index.
    void openFuncionario(int index);

protected:
    void retranslate() override;

private:
    QList<Funcionario> *lista() const;
    Funcionario *funcionario(int index, const QString &id) const;
    void rebuild();
    void updateStatus();
    void changed();
    QCoro::Task<> startLoad();
    QCoro::Task<> saveNow();
    /// The detail page's change action: the list is written now (the page may be gone by then).
    static QCoro::Task<bool> saveForDetail(QPointer<PessoalPage> self);
    QCoro::Task<> addFuncionario();
    QCoro::Task<> editFuncionario(int index);
    QCoro::Task<> deleteFuncionario(int index);
    QCoro::Task<> showDetails();
    void showMenu(int index, const QPoint &globalPos);

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    int m_mes;
    PageHost &m_host;
    StaffSaveCycle *m_cycle;

    TopBar *m_bar;
    QToolButton *m_saveButton;
    QComboBox *m_monthCombo;
    StatusBar *m_status;
    QLabel *m_resumoTitulo;
    QLabel *m_resumoLinha;
    QLabel *m_resumoNota;
    QLabel *m_kpiTitulo;
    FigurasWidget *m_kpis;
    QLabel *m_piramideTitulo;
    PessoalPiramideWidget *m_piramide;
    QLabel *m_vazio;
    FuncionariosListWidget *m_list;
    FloatingButton *m_addButton;
    QMenu *m_menu;
    QAction *m_editAction;
    QAction *m_deleteAction;
    int m_menuIndex = -1;
    bool m_empty = true;
};

} // namespace lumedra
