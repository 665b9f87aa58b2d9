// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/entry/pressupostos_rules.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace lumedra {

/**
 * "Adicionar input" / "Editar input" ("linhaDialog"): the kind (all but the wallet's), the
 * description and the amount. An amount that does not read as a number is refused under the
 * field and the dialog stays open; otherwise the line goes to @p apply and the dialog closes.
 */
class PressupostoDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PressupostoDialog)

public:
    /// A new line takes an id outside @p idsUsados.
    PressupostoDialog(const PressupostoItem *editada, PressupostoTipo tipoInicial, AppLang lang,
                      std::function<QDateTime()> now, QSet<QString> idsUsados,
                      std::function<void(const PressupostoItem &, bool edicao)> apply, QWidget *parent);

private:
    std::optional<PressupostoItem> m_editada;
    AppLang m_lang;
    QSet<QString> m_idsUsados;
    QComboBox *m_tipo;
    QLineEdit *m_descricao;
    QLineEdit *m_valor;
    QLabel *m_erro;
};

} // namespace lumedra
