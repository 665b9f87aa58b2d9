// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/entry/pressupostos_rules.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace lumedra {

struct AppContext;
class ChoiceChipGroup;
class FloatingButton;
class FigurasWidget;
class PageHost;
class PressupostoSeccaoCard;
class PressupostosSaveCycle;
class TopBar;

/**
 * The monthly inputs of one client and year, one month at a time: the month's key figures and
 * cash preview, then the six sections of lines. Lines are added, edited and deleted here; a month
 * can take a copy of the previous one (replacing or adding) or be cleared (after the account
 * password). The wallet's automatic line shows in every month and is never stored. Every change
 * is saved 700 ms later, and at once when the page closes.
 */
class PressupostosPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PressupostosPage)

public:
    /// @p openStatements opens the statements of the client and year (the hub's tile).
    PressupostosPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                     PageHost &host, std::function<void()> openStatements, QWidget *parent = nullptr);
    ~PressupostosPage() override;

    int ano() const { return m_ano; }
    int mes() const { return m_mes; }
    void setMes(int mes);
    Cliente *cliente() const;
    PressupostosSaveCycle *cycle() const { return m_cycle; }

    /// Redraws the month (after a change elsewhere, such as a price refresh).
    void refresh();

protected:
    void retranslate() override;

private:
    QList<PressupostoItem> *linhasDoMes() const;
    void rebuild(bool openAsNew);
    void changed();
    QCoro::Task<> startLoad();
    QCoro::Task<> saveNow();
    QCoro::Task<> openLinha(PressupostoTipo tipo, QString editId);
    void deleteLinha(const QString &id);
    QCoro::Task<> copyPrevious();
    QCoro::Task<> clearMonth();
    QCoro::Task<> pickMonth();

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    int m_mes;
    PageHost &m_host;
    std::function<void()> m_openStatements;
    PressupostosSaveCycle *m_cycle;

    TopBar *m_bar;
    QComboBox *m_monthCombo;
    QToolButton *m_calendarButton;
    QToolButton *m_actionsButton;
    QMenu *m_actionsMenu;
    QAction *m_statementsAction;
    QAction *m_copyAction;
    QAction *m_clearAction;
    QToolButton *m_saveButton;
    QLabel *m_fonteTitulo;
    QLabel *m_fonteTexto;
    FigurasWidget *m_figuras;
    QPushButton *m_statementsButton;
    QPushButton *m_copyButton;
    QPushButton *m_clearButton;
    QLabel *m_chipsTitulo;
    ChoiceChipGroup *m_chips;
    QLabel *m_previewTitulo;
    FigurasWidget *m_preview;
    QList<PressupostoSeccaoCard *> m_seccoes;
    FloatingButton *m_addButton;
    PressupostosVista m_vista;
    bool m_built = false;
};

} // namespace lumedra
