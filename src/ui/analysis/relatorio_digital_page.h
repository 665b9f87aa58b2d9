// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/relatorio_digital.h"
#include "core/clients/cliente.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace lumedra {

struct AppContext;
class Card;
class KpiTile;
class PageHost;
class RelatorioDrillDownSheet;
class TopBar;

/**
 * The digital report of one client, year and reference month: break-even gauge, three grids
 * of indicator tiles, insight lists, the month-by-month table, the drill-down into a month's
 * lines and the full report text, which is copied, printed through the browser or handed to
 * the e-mail program. It reads the client's lines without creating month entries.
 */
class RelatorioDigitalPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RelatorioDigitalPage)

public:
    RelatorioDigitalPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                         PageHost &host, QWidget *parent = nullptr);

    int mes() const { return m_mesSel; }
    void setMes(int mes);
    std::optional<PressupostoTipo> filtro() const { return m_filtro; }
    void setFiltro(std::optional<PressupostoTipo> tipo);
    const QString &texto() const { return m_texto; }
    RelatorioDrillDownSheet *drillDown() const { return m_sheet; }
    /// The print page written by the last imprimir(), empty before.
    const QString &ultimaImpressao() const { return m_ultimaImpressao; }
    void refresh();
    void themeChanged() override;

    void abrirDrillDown();
    /// Writes the print page into the temporary folder and opens it with the default handler.
    QCoro::Task<> imprimir();
    /// Puts the report on the clipboard and opens a new e-mail.
    QCoro::Task<> enviarEmail();

protected:
    void retranslate() override;

private:
    const Cliente &cliente() const;
    QTableWidget *tabela();
    void fillTiles(const QList<KpiTile *> &tiles, const QList<RelatorioTile> &data);
    void fillList(QVBoxLayout *layout, const QStringList &items, const QString &objectPrefix);
    void preencherDrillDown();

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    int m_mesSel;
    std::optional<PressupostoTipo> m_filtro;
    bool m_mostrarTexto = false;
    bool m_cumulativo = false;
    const QDateTime m_pedidoEm;
    QString m_texto;
    QString m_ultimaImpressao;
    QList<RelatorioMesLinha> m_tabelaLinhas;
    Cliente m_vazio; // stands in for a client removed from the list meanwhile

    TopBar *m_bar;
    QToolButton *m_emailButton;
    QToolButton *m_printButton;
    QLabel *m_referencia;
    QComboBox *m_mes;
    QLabel *m_cumulativoLabel;
    QCheckBox *m_cumulativoSwitch;
    Card *m_breakEvenCard;
    QLabel *m_breakEvenValor;
    QLabel *m_breakEvenLegenda;
    QLabel *m_distanciaTitulo;
    QProgressBar *m_distancia;
    QLabel *m_distanciaTexto;
    QLabel *m_painelTitulo;
    QList<KpiTile *> m_painel;
    Card *m_tabelaCard;
    QLabel *m_tabelaTitulo;
    QLabel *m_tabelaSub;
    QTableWidget *m_tabela = nullptr;
    QLabel *m_pessoasTitulo;
    QList<KpiTile *> m_pessoas;
    QLabel *m_riscoTitulo;
    QList<KpiTile *> m_risco;
    QLabel *m_opinioesTitulo;
    QList<QLabel *> m_listaTitulos;
    QList<QVBoxLayout *> m_listas;
    QLabel *m_textoTitulo;
    QPushButton *m_copiar;
    QToolButton *m_mostrar;
    QPlainTextEdit *m_textoView;
    RelatorioDrillDownSheet *m_sheet;
};

} // namespace lumedra
