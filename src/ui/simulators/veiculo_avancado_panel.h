// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/simulators/veiculo_vista.h"
#include "ui/kit/card.h"

#include <QList>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QTableWidget;

namespace lumedra {

class SectionCard;
class SimNumberField;
class Theme;

/**
 * The vehicle page's advanced parameters: rates and limits common to both scenarios (shown
 * from A, set in both), the per-scenario ones, the depreciation metrics and the year-by-year
 * table. Edits change the page's pair and emit edited().
 */
class VeiculoAvancadoPanel final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VeiculoAvancadoPanel)

public:
    VeiculoAvancadoPanel(Theme *theme, VeiculoSimPar &par, QWidget *parent = nullptr);

    void render(const VeiculoSimVista &vista, bool force);
    void retranslate(AppLang lang);

    SectionCard *tableSection() const { return m_tableSection; }

Q_SIGNALS:
    void edited();

private:
    struct Param {
        SimNumberField *widget;
        VeiculoCenario cenario;
        VeiculoParametro parametro;
        std::function<QString(const VeiculoSimPar &, const VeiculoSimVista &)> shown;
        QString captionPt;
        QString captionEn;
    };
    struct Metrics {
        QLabel *title;
        QList<QLabel *> labels;
        QList<QLabel *> values;
    };

    SimNumberField *addParam(const QString &name, VeiculoCenario cenario, VeiculoParametro parametro,
                             std::function<QString(const VeiculoSimPar &, const VeiculoSimVista &)> shown,
                             const QString &captionPt, const QString &captionEn);
    QWidget *metricsColumn(Metrics &m, const QString &suffix);

    VeiculoSimPar &m_par;
    AppLang m_lang = AppLang::pt;
    VeiculoSimVista m_last;
    QLabel *m_title;
    QList<Param> m_params;
    QCheckBox *m_autoA;
    QCheckBox *m_autoB;
    QLabel *m_autoHintA;
    QLabel *m_autoHintB;
    QLabel *m_autoResA;
    QLabel *m_autoResB;
    QLabel *m_metricsHeading;
    Metrics m_metricsA;
    Metrics m_metricsB;
    SectionCard *m_tableSection;
    QLabel *m_tableExplain;
    QTableWidget *m_table;
    QLabel *m_note;
};

} // namespace lumedra
