// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/funcionario_dialog.h"

#include "ui/kit/button_variant.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Every field starts from the text in initial. Nothing is parsed here; only apply decides whether
// the form is acceptable.
FuncionarioDialog::FuncionarioDialog(Mode mode, const FuncionarioForm &initial, AppLang lang,
                                     std::function<bool(const FuncionarioForm &)> apply, QWidget *parent)
    : QDialog(parent)
    , m_id(new QLineEdit(initial.id, this))
    , m_nome(new QLineEdit(initial.nome, this))
    , m_funcao(new QLineEdit(initial.funcao, this))
    , m_ano(new QLineEdit(initial.ano, this))
    , m_mes(new QLineEdit(initial.mes, this))
{
    // t picks the Portuguese or English text according to lang.
    const auto t = [lang](const QString &pt, const QString &en) { return _t(lang, pt, en); };
    const bool criar = mode == Mode::criar;
    setObjectName(u"funcionarioDialog"_s);
    const QString title = criar ? t(u"Novo funcionário"_s, u"New employee"_s)
                                : t(u"Editar funcionário"_s, u"Edit employee"_s);
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(420);

    m_id->setObjectName(u"funcionarioIdEdit"_s);
    m_nome->setObjectName(u"funcionarioNomeEdit"_s);
    m_funcao->setObjectName(u"funcionarioFuncaoEdit"_s);
    m_ano->setObjectName(u"funcionarioAnoEdit"_s);
    m_mes->setObjectName(u"funcionarioMesEdit"_s);
    // These hints only guide input methods. No validator is set on the year and month fields, so
    // apply receives whatever text was typed.
    m_ano->setInputMethodHints(Qt::ImhDigitsOnly);
    m_mes->setInputMethodHints(Qt::ImhDigitsOnly);
    // The id can only be typed when creating. When editing, it shows the existing id, and form()
    // still returns it, so apply can find the record.
    m_id->setEnabled(criar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setProperty("role", u"dialogTitle"_s);
    layout->addWidget(titleLabel);
    auto *fields = new QFormLayout;
    // Both modes use the same fields. Only the labels differ, noting whether the id must be unique
    // or is read-only.
    fields->addRow(criar ? t(u"ID (único)"_s, u"ID (unique)"_s) : t(u"ID (não editável)"_s, u"ID (read-only)"_s), m_id);
    fields->addRow(t(u"Nome"_s, u"Name"_s), m_nome);
    fields->addRow(t(u"Função"_s, u"Role"_s), m_funcao);
    fields->addRow(criar ? t(u"Ano de entrada"_s, u"Entry year"_s) : t(u"Ano entrada"_s, u"Start year"_s), m_ano);
    fields->addRow(criar ? t(u"Mês de entrada (1-12)"_s, u"Entry month (1-12)"_s) : t(u"Mês entrada"_s, u"Start month"_s),
                 m_mes);
    layout->addLayout(fields);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(t(u"Cancelar"_s, u"Cancel"_s), this);
    cancel->setObjectName(u"funcionarioCancelButton"_s);
    // Cancel does not become the Enter target when it has focus, so Enter always reaches the
    // default save/create button.
    cancel->setAutoDefault(false);
    setButtonVariant(cancel, ButtonVariant::text);
    auto *ok = new QPushButton(criar ? t(u"Criar"_s, u"Create"_s) : t(u"Guardar"_s, u"Save"_s), this);
    ok->setObjectName(u"funcionarioSaveButton"_s);
    ok->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    layout->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // apply is moved into the handler and called on every press. If it returns false, the dialog
    // stays open with the typed fields intact. Cancel rejects without calling apply.
    connect(ok, &QPushButton::clicked, this, [this, apply = std::move(apply)] {
        if (apply(form()))
            accept();
    });
    (criar ? m_id : m_nome)->setFocus();
}

FuncionarioForm FuncionarioDialog::form() const
{
    // The fields are returned in FuncionarioForm's member order: id, name, role, year and month,
    // as raw text.
    return {m_id->text(), m_nome->text(), m_funcao->text(), m_ano->text(), m_mes->text()};
}

} // namespace lumedra
