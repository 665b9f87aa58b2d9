// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/diagnostico.h"
#include "core/clients/cliente.h"
#include "core/simulators/future_planner_prefill.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QProcessEnvironment>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace lumedra {

struct AppContext;
struct ExportIdentity;
class Card;
class Chip;
class LabelValueList;
class PageHost;
class TopBar;

/**
 * The diagnosis of one client, year and reference month: score, pillars, alerts, indicators,
 * lists and action plan, and the full text that is copied, saved as .txt or one-page PDF, or
 * printed. An action of the plan opens the future planner with the inputs it suggests. Its
 * texts are Portuguese in both languages.
 */
class DiagnosticoPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiagnosticoPage)

public:
    using OpenPlanner = std::function<void(const FuturePlannerPrefill &)>;

    DiagnosticoPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                    PageHost &host, OpenPlanner openPlanner, QWidget *parent = nullptr);

    /// The environment the export folder is found from (the profile folder); default: the process's.
    void setEnvironment(const QProcessEnvironment &env) { m_env = env; }

    int mes() const { return m_mesSel; }
    void setMes(int mes);
    const Diagnostico &diagnostico() const { return m_d; }
    const QString &texto() const { return m_texto; }
    void refresh();
    void themeChanged() override;

    /// The export dialog: close, copy, save .txt or save PDF.
    QCoro::Task<> exportar();
    /// Saves the PDF and sends it to the printer.
    QCoro::Task<> imprimir();
    /// Opens the planner with the prefill of plan action @p index.
    void abrirAcao(int index);

protected:
    void retranslate() override;

private:
    ExportIdentity identity() const;
    QString exportFolder() const;
    QString nomeCliente() const;
    std::optional<QString> guardarPdfFicheiro() const;
    void copiar(const QString &message, int durationMs);
    void guardarTxt();
    void guardarPdf();
    QTableWidget *tabela();
    void fillLines(QVBoxLayout *layout, const QStringList &lines, const QString &objectPrefix);

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    OpenPlanner m_openPlanner;
    QProcessEnvironment m_env;
    int m_mesSel;
    bool m_cumulativo = false;
    DiagnosticoTipoNegocio m_tipo = DiagnosticoTipoNegocio::servicos;
    const QDateTime m_pedidoEm;
    Diagnostico m_d;
    QString m_texto;
    QList<DiagnosticoMesScore> m_tabelaLinhas;
    bool m_busy = false;

    TopBar *m_bar;
    QLabel *m_cabecalho;
    QComboBox *m_tipoCombo;
    QComboBox *m_mes;
    QToolButton *m_exportButton;
    QToolButton *m_printButton;
    QCheckBox *m_cumulativoSwitch;
    Card *m_tabelaCard;
    QTableWidget *m_tabela = nullptr;
    Card *m_alertasCard;
    QLabel *m_alertasIcon;
    QLabel *m_alertasTitulo;
    Chip *m_alertasChip;
    QVBoxLayout *m_alertasLinhas;
    Card *m_yoyCard;
    QLabel *m_yoyTitulo;
    QList<QLabel *> m_yoyLabels;
    QList<QLabel *> m_yoyValores;
    QLabel *m_score;
    Chip *m_scoreChip;
    QLabel *m_referencia;
    QList<Chip *> m_pilares;
    LabelValueList *m_indicadores;
    QVBoxLayout *m_positivosLinhas;
    Chip *m_riscosChip;
    QVBoxLayout *m_riscosLinhas;
    QVBoxLayout *m_planoLinhas;
    QPushButton *m_copiar;
    QPlainTextEdit *m_textoView;
};

} // namespace lumedra
