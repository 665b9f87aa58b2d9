// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/entry/pessoal_rules.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace lumedra {

/**
 * The staff page's "Novo funcionário" and "Editar funcionário" dialogs ("funcionarioDialog").
 * The affirmative button hands the fields to @p apply and closes only when it took them, so a
 * form missing its id or name stays open.
 */
class FuncionarioDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FuncionarioDialog)

public:
    enum class Mode { criar, editar };

    FuncionarioDialog(Mode mode, const FuncionarioForm &initial, AppLang lang,
                      std::function<bool(const FuncionarioForm &)> apply, QWidget *parent);

    FuncionarioForm form() const;

private:
    QLineEdit *m_id;
    QLineEdit *m_nome;
    QLineEdit *m_funcao;
    QLineEdit *m_ano;
    QLineEdit *m_mes;
};

} // namespace lumedra
