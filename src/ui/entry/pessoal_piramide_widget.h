// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/entry/pessoal_rules.h"

#include <QWidget>

namespace lumedra {

class Theme;
class ThemeBinding;

/**
 * The staff page's profitability pyramid: one centred bar per employee, least profitable on
 * top, each coloured by its traffic light and showing "{nome} • {funcao}" and "R: {R}".
 */
class PessoalPiramideWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PessoalPiramideWidget)

public:
    static constexpr int kBarHeight = 26;
    static constexpr int kGap = 6;

    explicit PessoalPiramideWidget(Theme *theme, QWidget *parent = nullptr);

    void setData(const PessoalMesVista &vista, const QList<Funcionario> &lista);
    /// The bars as drawn at the current width.
    const QList<PiramideBarra> &barras() const { return m_barras; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    ThemeBinding *m_binding;
    PessoalMesVista m_vista;
    QList<Funcionario> m_lista;
    QList<PiramideBarra> m_barras;
};

/// The container colour and its text colour of a traffic light.
struct SemaforoCores
{
    QColor fundo;
    QColor texto;
};
SemaforoCores semaforoCores(const ThemeBinding &binding, SemaforoPessoal s);

} // namespace lumedra
