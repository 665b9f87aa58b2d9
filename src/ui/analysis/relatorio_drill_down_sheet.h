// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/relatorio_digital.h"
#include "core/common/app_lang.h"

#include <QFrame>
#include <QList>

#include <optional>

class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace lumedra {

class Theme;

/**
 * The bottom sheet of the digital report that lists a month's assumption lines, filtered by
 * kind. It floats over the lower part of its page and keeps the page's filter: choosing a kind
 * emits filterChosen, and the page answers with setLinhas.
 */
class RelatorioDrillDownSheet final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RelatorioDrillDownSheet)

public:
    RelatorioDrillDownSheet(Theme *theme, QWidget *page);

    void setLang(AppLang lang);
    void setFiltro(std::optional<PressupostoTipo> tipo);
    void setLinhas(const QList<RelatorioDrillLinha> &linhas);
    int rowCount() const { return m_count; }

    /// Shows the sheet over the lower part of the page.
    void open();

Q_SIGNALS:
    void filterChosen(std::optional<PressupostoTipo> tipo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    Theme *m_theme;
    AppLang m_lang = AppLang::pt;
    QLabel *m_titulo;
    QComboBox *m_tipo;
    QToolButton *m_fechar;
    QVBoxLayout *m_lista;
    QLabel *m_vazio;
    QList<QWidget *> m_rows;
    int m_count = 0;
};

} // namespace lumedra
