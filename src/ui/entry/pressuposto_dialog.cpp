// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/pressuposto_dialog.h"

#include "ui/kit/button_variant.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Builds a modal add or edit dialog for one assumption line: a kind combo, a description field, an
// amount field with a hidden error label under it, and a Cancel and Save row. When @p editada is
// given, the line is copied into m_editada, and its kind, description and amount fill the fields.
// On Save, the fields are packed into a LinhaForm and passed to linhaDoFormulario together with
// the stored copy, the clock and the used ids. An empty result shows the error and keeps the
// dialog open; a line goes to apply with whether it was an edit, and then the dialog accepts.
PressupostoDialog::PressupostoDialog(const PressupostoItem *editada, PressupostoTipo tipoInicial, AppLang lang,
                                     std::function<QDateTime()> now, QSet<QString> idsUsados,
                                     std::function<void(const PressupostoItem &, bool)> apply, QWidget *parent)
    : QDialog(parent)
    , m_editada(editada ? std::optional<PressupostoItem>(*editada) : std::nullopt)
    , m_lang(lang)
    , m_idsUsados(std::move(idsUsados))
    , m_tipo(new QComboBox(this))
    , m_descricao(new QLineEdit(this))
    , m_valor(new QLineEdit(this))
    , m_erro(new QLabel(this))
{
    const auto t = [lang](const QString &pt, const QString &en) { return _t(lang, pt, en); };
    setObjectName(u"linhaDialog"_s);
    const QString title = editada ? t(u"Editar input"_s, u"Edit input"_s) : t(u"Adicionar input"_s, u"Add input"_s);
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(460);

    m_tipo->setObjectName(u"linhaTipoCombo"_s);
    // Each item carries its kind as int user data, and the Save handler reads it back with
    // currentData().toInt(), so these two places must stay in step.
    for (PressupostoTipo tipo : tiposDoDialogo())
        m_tipo->addItem(tipoLabel(tipo, lang), int(tipo));
    const PressupostoTipo inicial = editada ? editada->tipo : tipoInicial;
    const int at = m_tipo->findData(int(inicial));
    // A kind missing from tiposDoDialogo makes findData return -1, and the combo then falls back
    // to the fse entry.
    m_tipo->setCurrentIndex(at >= 0 ? at : m_tipo->findData(int(PressupostoTipo::fse)));
    m_descricao->setObjectName(u"linhaDescricaoEdit"_s);
    m_descricao->setText(editada ? editada->descricao : QString());
    m_valor->setObjectName(u"linhaValorEdit"_s);
    m_valor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A new line starts from the text that textoValorLinha gives for 0.0, not from an empty field.
    m_valor->setText(textoValorLinha(editada ? editada->valor : 0.0));
    m_erro->setObjectName(u"linhaValorErro"_s);
    m_erro->setProperty("role", u"error"_s);
    m_erro->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setProperty("role", u"dialogTitle"_s);
    layout->addWidget(titleLabel);
    auto *form = new QFormLayout;
    form->addRow(t(u"Tipo"_s, u"Type"_s), m_tipo);
    form->addRow(t(u"Descrição"_s, u"Description"_s), m_descricao);
    form->addRow(t(u"Valor (€)"_s, u"Amount (€)"_s), m_valor);
    // The empty row label puts the error text in the field column, directly under the amount.
    form->addRow(QString(), m_erro);
    layout->addLayout(form);
    auto *hint = new QLabel(t(u"Dica: introduz valores positivos. O tipo define onde entra nos mapas (DR/Balanço/Fluxo de "
                              u"Caixa)."_s,
                              u"Tip: enter positive amounts. Type determines how it flows into statements."_s),
                            this);
    hint->setObjectName(u"linhaDica"_s);
    hint->setWordWrap(true);
    hint->setProperty("role", u"muted"_s);
    layout->addWidget(hint);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(t(u"Cancelar"_s, u"Cancel"_s), this);
    cancel->setObjectName(u"linhaCancelButton"_s);
    // Cancel never becomes the default button when it takes focus, so Return pressed in a field
    // goes to the Save button, which is set as default below.
    cancel->setAutoDefault(false);
    setButtonVariant(cancel, ButtonVariant::text);
    auto *ok = new QPushButton(editada ? t(u"Guardar"_s, u"Save"_s) : t(u"Adicionar"_s, u"Add"_s), this);
    ok->setObjectName(u"linhaSaveButton"_s);
    ok->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    layout->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // now and apply are moved into the lambda and live as long as the connection, so the clock is
    // read when Save is clicked, not when the dialog is built.
    connect(ok, &QPushButton::clicked, this, [this, now = std::move(now), apply = std::move(apply)] {
        const LinhaForm form{PressupostoTipo(m_tipo->currentData().toInt()), m_descricao->text(), m_valor->text()};
        // For an edit, the stored copy is passed; for a new line, nullptr is passed. Per the
        // header, a new line then takes an id outside m_idsUsados.
        const std::optional<PressupostoItem> linha =
            linhaDoFormulario(form, m_editada ? &*m_editada : nullptr, now(), m_lang, m_idsUsados);
        if (!linha) {
            m_erro->setText(_t(m_lang, u"Valor inválido: escreve um número (ex.: 1 250,50)."_s,
                               u"Not a number: type an amount (e.g. 1250.50)."_s));
            m_erro->show();
            // Focus goes back to the amount field so the bad value can be corrected at once, and
            // the dialog stays open.
            m_valor->setFocus();
            return;
        }
        // apply runs before accept, with true only when an existing line was being edited.
        apply(*linha, m_editada.has_value());
        accept();
    });
    // The description field holds the initial focus, even though the kind combo comes first in the
    // form.
    m_descricao->setFocus();
}

} // namespace lumedra
