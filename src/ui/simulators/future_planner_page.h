// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/simulators/future_planner.h"
#include "core/simulators/future_planner_prefill.h"
#include "core/simulators/future_planner_vista.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QSlider;
class QTableWidget;
class QToolButton;

namespace lumedra {

struct AppContext;
class ChoiceChipGroup;
class KpiTile;
class PageHost;
class SimNumberField;
class TopBar;

/**
 * "What would happen if" for one client and year: the cost and payback of a hire, revenue
 * growth against break-even and marketing, the year on year, and a one to three year DCF. The
 * figures come from the client's lines and staff in memory; the inputs live only while the page
 * is open, starting from a diagnosis action's prefill when one is given.
 */
class FuturePlannerPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FuturePlannerPage)

public:
    FuturePlannerPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                      PageHost &host, std::optional<FuturePlannerPrefill> prefill, QWidget *parent = nullptr);

    const FuturePlannerInputs &inputs() const { return m_in; }
    /// Replaces every input (demo inputs) and shows them.
    void setInputs(const FuturePlannerInputs &in);
    /// Recomputes from the client's data (after it changed in memory).
    void refresh() { redraw(true); }

    /// The menu's entries.
    void clear();
    QCoro::Task<> exportCsv();
    QCoro::Task<> print();

protected:
    void retranslate() override;

private:
    struct Field {
        SimNumberField *widget;
        std::function<QString(const FuturePlannerInputs &)> shown;
    };
    struct Slider {
        QSlider *slider;
        QLabel *value;
        double FuturePlannerInputs::*member;
    };
    struct Line {
        QLabel *label;
        QLabel *value;
    };

    Cliente *cliente() const { return findCliente(m_clientes, m_clienteId); }
    FuturePlannerVista vista() const;
    QString baseName() const;
    void redraw(bool force = false);
    SimNumberField *addField(QWidget *parent, const QString &name, std::function<void(FuturePlannerInputs &, double)> set,
                             std::function<QString(const FuturePlannerInputs &)> shown);
    Slider addSlider(QWidget *parent, const QString &name, double FuturePlannerInputs::*member);
    Line addLine(QWidget *parent, const QString &name);
    QComboBox *addDays(QWidget *parent, const QString &name, int FuturePlannerInputs::*member);

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    PageHost &m_host;
    FuturePlannerInputs m_in;
    bool m_exporting = false;

    TopBar *m_bar;
    QToolButton *m_menuButton;
    QAction *m_clearAction;
    QAction *m_exportAction;
    QAction *m_printAction;
    QLabel *m_intro;
    QList<KpiTile *> m_kpis;
    QList<Field> m_fields;
    QList<Slider> m_sliders;
    QList<std::pair<QComboBox *, int FuturePlannerInputs::*>> m_days;
    ChoiceChipGroup *m_horizonte;
    // Texts of the four cards, set in retranslate().
    QList<std::pair<QLabel *, std::pair<QString, QString>>> m_texts;
    QList<std::pair<SimNumberField *, std::pair<QString, QString>>> m_captions;
    QList<std::pair<QLabel *, std::pair<QString, QString>>> m_sliderCaptions;
    Line m_custo, m_payback, m_receitaProj, m_breakEven, m_clientesNovos, m_cac, m_diferenca, m_valor;
    QList<std::array<QLabel *, 4>> m_yoy; ///< label, last year, this year, change
    QLabel *m_yoyHeadPrev;
    QLabel *m_yoyHeadCur;
    QLabel *m_yoyHeadChange;
    QTableWidget *m_table;
};

} // namespace lumedra
