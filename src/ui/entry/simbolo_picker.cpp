// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/simbolo_picker.h"

#include "core/entry/carteira_rules.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/dialog_await.h"
#include "ui/kit/icons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// This marker goes in the Other item's UserRole. Suggestion items carry no such data, which reads
// as 0, so a nonzero marker tells the two apart.
constexpr int kOther = -1;

// Asks for a symbol typed by hand. Cancelling, or the dialog being destroyed while open, gives
// nullopt; otherwise the result is what simboloEscrito returns for the text.
QCoro::Task<std::optional<QString>> askTyped(QWidget *parent, AppLang lang)
{
    const auto t = [lang](const QString &pt, const QString &en) { return _t(lang, pt, en); };
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"simboloEscritoDialog"_s);
    const QString title = t(u"Introduz o símbolo"_s, u"Enter symbol"_s);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    auto *titleLabel = new QLabel(title, dialog);
    titleLabel->setProperty("role", u"dialogTitle"_s);
    auto *edit = new QLineEdit(dialog);
    edit->setObjectName(u"simboloEscritoEdit"_s);
    edit->setPlaceholderText(t(u"Ex.: BTC / ETH / AAPL"_s, u"e.g., BTC / ETH / AAPL"_s));
    edit->setInputMethodHints(Qt::ImhUppercaseOnly);
    // Capitals as the user types, as a keyboard in capitals would.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        // setText moves the cursor to the end, so its position is saved and put back. setText does
        // not emit textEdited, so this handler does not run again.
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
    });
    layout->addWidget(titleLabel);
    layout->addWidget(edit);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(t(u"Cancelar"_s, u"Cancel"_s), dialog);
    cancel->setObjectName(u"simboloEscritoCancelButton"_s);
    // Turning off auto-default leaves OK as the only button that Return triggers.
    cancel->setAutoDefault(false);
    setButtonVariant(cancel, ButtonVariant::text);
    auto *ok = new QPushButton(u"OK"_s, dialog);
    ok->setObjectName(u"simboloEscritoOkButton"_s);
    ok->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    edit->setFocus();
    QPointer<QDialog> guard(dialog);
    const int result = co_await openAndAwait(dialog);
    if (!guard)
        co_return std::nullopt;
    // The text is read before deleteLater, while the edit still exists.
    const QString text = edit->text();
    guard->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return simboloEscrito(text);
}

} // namespace

// Shows the filtered suggestions with an Other entry at the end. Picking Other opens the typing
// dialog, but only after this first dialog has been scheduled for deletion.
QCoro::Task<std::optional<QString>> pickSimbolo(QWidget *parent, QString label, QStringList suggestions, AppLang lang)
{
    const auto t = [lang](const QString &pt, const QString &en) { return _t(lang, pt, en); };
    // The parent is guarded because the second dialog is parented to it after the first one
    // closes.
    QPointer<QWidget> guardParent(parent);
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"simboloPickerDialog"_s);
    const QString title = t(u"Selecionar %1"_s, u"Select %1"_s).arg(label);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->resize(420, 520);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 16, 20, 16);
    auto *head = new QHBoxLayout;
    auto *titleLabel = new QLabel(title, dialog);
    titleLabel->setProperty("role", u"dialogTitle"_s);
    auto *close = new QToolButton(dialog);
    close->setObjectName(u"simboloPickerCloseButton"_s);
    close->setAutoRaise(true);
    close->setIcon(themedIcon(IconName::close, dialog->palette().color(QPalette::WindowText)));
    head->addWidget(titleLabel, 1);
    head->addWidget(close);
    layout->addLayout(head);
    auto *search = new QLineEdit(dialog);
    search->setObjectName(u"simboloPesquisaEdit"_s);
    search->setPlaceholderText(t(u"Pesquisar…"_s, u"Search…"_s));
    search->addAction(themedIcon(IconName::search, dialog->palette().color(QPalette::PlaceholderText)),
                      QLineEdit::LeadingPosition);
    layout->addWidget(search);
    auto *list = new QListWidget(dialog);
    list->setObjectName(u"simboloList"_s);
    layout->addWidget(list, 1);

    const QString otherText = t(u"Outro… (escrever)"_s, u"Other… (type)"_s);
    // fill holds its own copy of the suggestions and rebuilds the whole list on every search
    // change. Other is added last, so it stays even when no suggestion matches.
    const auto fill = [list, suggestions, otherText](const QString &query) {
        list->clear();
        for (const QString &s : filtrarSugestoes(suggestions, query))
            list->addItem(s);
        auto *other = new QListWidgetItem(otherText, list);
        other->setData(Qt::UserRole, kOther);
    };
    fill(QString());
    QObject::connect(search, &QLineEdit::textChanged, list, fill);
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    // Both activating an item and a single click accept the dialog. The chosen item is read from
    // currentItem afterwards.
    QObject::connect(list, &QListWidget::itemActivated, dialog, [dialog](QListWidgetItem *) { dialog->accept(); });
    QObject::connect(list, &QListWidget::itemClicked, dialog, [dialog](QListWidgetItem *) { dialog->accept(); });
    search->setFocus();

    QPointer<QDialog> guard(dialog);
    const int result = co_await openAndAwait(dialog);
    if (!guard)
        co_return std::nullopt;
    QListWidgetItem *chosen = list->currentItem();
    // Only the Other item holds kOther; a suggestion has no data there, which reads as 0.
    const bool other = chosen && chosen->data(Qt::UserRole).toInt() == kOther;
    const QString text = chosen ? chosen->text() : QString();
    guard->deleteLater();
    // A rejected dialog, or one with no current item, gives nullopt.
    if (result != QDialog::Accepted || !chosen)
        co_return std::nullopt;
    if (!other)
        co_return text;
    // If the parent went away while the first dialog was open, no second dialog is shown.
    if (!guardParent)
        co_return std::nullopt;
    co_return co_await askTyped(guardParent, lang);
}

} // namespace lumedra
