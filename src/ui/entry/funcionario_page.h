// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/entry/funcionario_detalhe_rules.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <map>
#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace lumedra {

struct AppContext;
class KpiTile;
class PageHost;
class TopBar;

/**
 * One employee month by month: the fixed costs (the base, or the month's own override), the
 * month's commissions, bonuses, revenue, hours and projects, and the resulting cost and
 * profitability. Edits change the employee at once; the staff page saves when this one closes,
 * and the save button saves now through @p saveChange.
 *
 * A field that does not read as a number says so under it and leaves the last good value in place.
 */
class FuncionarioPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FuncionarioPage)

public:
    using SaveChange = std::function<QCoro::Task<bool>()>;

    FuncionarioPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, int index, QString id,
                    AppLang lang, PageHost &host, SaveChange saveChange, QWidget *parent = nullptr);

    int mes() const { return m_mes; }
    void setMes(int mes);
    /// The employee now, or null when the list no longer holds it.
    Funcionario *funcionario() const;

protected:
    void retranslate() override;

private:
    struct Field {
        QLineEdit *edit;
        QLabel *title;
        QLabel *error;
    };

    Field addField(QWidget *parent, const QString &name);
    void refillFields();
    void refresh();
    void applyFixo(FixoCampo campo, const Field &field);
    void applyMes(MesCampo campo, const Field &field);
    void applyProjetos();
    void showError(const Field &field, bool invalid);
    QCoro::Task<> saveNow();

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    int m_index;
    QString m_id;
    int m_mes;
    PageHost &m_host;
    SaveChange m_saveChange;

    TopBar *m_bar;
    QToolButton *m_saveButton;
    QComboBox *m_monthCombo;
    QLabel *m_cabecalho;
    QLabel *m_entrada;
    QLabel *m_tempo;
    QLabel *m_custosTitulo;
    QToolButton *m_copiarBase;
    QToolButton *m_limparMes;
    QLabel *m_associados;
    QCheckBox *m_veiculo;
    QLabel *m_taxas;
    QLabel *m_nota;
    QLabel *m_rentTitulo;
    QLabel *m_semaforoNota;
    KpiTile *m_custoMes;
    KpiTile *m_custoAcumulado;
    KpiTile *m_racioMes;
    KpiTile *m_racioAcumulado;
    KpiTile *m_produtividade;
    KpiTile *m_custoHora;
    std::map<FixoCampo, Field> m_fixos;
    std::map<MesCampo, Field> m_doMes;
    Field m_projetos{};
};

} // namespace lumedra
