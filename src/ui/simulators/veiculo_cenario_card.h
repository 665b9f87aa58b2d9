// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/simulators/veiculo_vista.h"
#include "ui/kit/card.h"

#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QSlider;
class QWidget;

namespace lumedra {

class ChoiceChipGroup;
class SimNumberField;
class Theme;

/**
 * One scenario of the vehicle page: its inputs and result lines. Widget names end in the
 * scenario's letter ("precoComIvaA"). Edits change the scenario in the page's pair and emit
 * edited(); render() shows the pair again.
 */
class VeiculoCenarioCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VeiculoCenarioCard)

public:
    VeiculoCenarioCard(Theme *theme, VeiculoSimPar &par, VeiculoCenario which, QWidget *parent = nullptr);

    /// Shows the scenario's inputs and @p vista's figures; @p force also rewrites a field being typed in.
    void render(const VeiculoCenarioVista &vista, bool force);
    void retranslate(AppLang lang);
    void setAdvancedOpen(bool open);
    void themeChanged();

Q_SIGNALS:
    void edited();

private:
    struct Field {
        SimNumberField *widget;
        double VeiculoSimInput::*member;
    };

    VeiculoSimInput &cenario() const { return m_par[m_cenario]; }
    QString name(const QString &base) const;
    SimNumberField *addField(const QString &base, double VeiculoSimInput::*member);
    QLabel *addResult(QGridLayout *grid, const QString &base);

    Theme *m_theme;
    VeiculoSimPar &m_par;
    VeiculoCenario m_cenario;

    QLabel *m_icon;
    QLabel *m_title;
    QList<Field> m_fields;
    SimNumberField *m_preco;
    SimNumberField *m_co2;
    SimNumberField *m_despesas;
    SimNumberField *m_km;
    QList<SimNumberField *> m_linhas; ///< the five detailed expense lines
    QLabel *m_energiaLabel;
    QComboBox *m_energia;
    QLabel *m_lugaresLabel;
    ChoiceChipGroup *m_lugares;
    QCheckBox *m_detalhadas;
    QLabel *m_detalhadasHint;
    QWidget *m_detalhe;
    QLabel *m_total;
    QLabel *m_regimeLabel;
    QComboBox *m_regime;
    QLabel *m_usoLabel;
    QSlider *m_uso;
    QLabel *m_usoValor;
    QList<QLabel *> m_resultLabels;
    QList<QLabel *> m_resultValues;
    QLabel *m_tip;
};

} // namespace lumedra
