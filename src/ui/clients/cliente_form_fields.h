// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente_form_rules.h"
#include "core/common/app_lang.h"

#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace lumedra {

/**
 * The five text fields shared by the create and edit forms, each with its label, its typing
 * limit and the message line under it that a save fills.
 */
class ClienteFormFields final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClienteFormFields)

public:
    explicit ClienteFormFields(QWidget *parent = nullptr);

    ClienteFormInput input() const;
    void setInput(const ClienteFormInput &input);
    /// Shows each field's message (or clears it).
    void showErrors(const ClienteFormErrors &errors);
    /// Labels in @p lang; shown messages are recomputed by the owner.
    void retranslate(AppLang lang);

    QLineEdit *nifEdit() const { return m_nif; }
    QLineEdit *nomeEdit() const { return m_nome; }
    QLineEdit *responsavelEdit() const { return m_responsavel; }
    QLineEdit *emailEdit() const { return m_email; }
    QLineEdit *telemovelEdit() const { return m_telemovel; }
    /// Enter in any of the five fields calls @p submit (while @p context lives).
    void submitOnReturn(QObject *context, const std::function<void()> &submit);
    /// The layout the owner appends its own rows to.
    QGridLayout *grid() const { return m_grid; }

private:
    QLineEdit *addField(const QString &name, QLabel *&label, QLabel *&error);

    QGridLayout *m_grid;
    int m_row = 0;
    QLineEdit *m_nif, *m_nome, *m_responsavel, *m_email, *m_telemovel;
    QLabel *m_nifLabel, *m_nomeLabel, *m_responsavelLabel, *m_emailLabel, *m_telemovelLabel;
    QLabel *m_nifError, *m_nomeError, *m_responsavelError, *m_emailError, *m_telemovelError;
};

} // namespace lumedra
