// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/choice_dialog.h"

#include "ui/kit/button_variant.h"
#include "ui/kit/dialog_await.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Builds a fresh dialog for each question and deletes it once answered. Button i closes the dialog
// with code 100 + i, so a press stays apart from QDialog's own 0 (rejected) and 1 (accepted). For
// example, with three buttons, pressing the last one gives 102, which is answered as 2.
QCoro::Task<int> askChoice(QWidget *parent, QString objectName, QString title, QString text, QStringList buttons)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumWidth(380);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *titleLabel = new QLabel(title, dialog);
    titleLabel->setProperty("role", u"dialogTitle"_s);
    auto *textLabel = new QLabel(text, dialog);
    textLabel->setObjectName(objectName + u"Text"_s);
    textLabel->setWordWrap(true);
    textLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(titleLabel);
    layout->addWidget(textLabel);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (int i = 0; i < buttons.size(); ++i) {
        auto *b = new QPushButton(buttons[i], dialog);
        b->setObjectName(u"%1Button%2"_s.arg(objectName).arg(i));
        // Auto-default is off so that focusing a button does not make it the Enter target. Only
        // the last button is ever the default.
        b->setAutoDefault(false);
        // The first button is a text button, middle ones are tonal and the last one is the
        // default. With a single button, i is 0, so it becomes a text button and no button is
        // default.
        if (i == 0)
            setButtonVariant(b, ButtonVariant::text);
        else if (i < buttons.size() - 1)
            setButtonVariant(b, ButtonVariant::tonal);
        else
            b->setDefault(true);
        QObject::connect(b, &QPushButton::clicked, dialog, [dialog, i] { dialog->done(100 + i); });
        row->addWidget(b);
    }
    layout->addLayout(row);
    // The dialog can be destroyed while the coroutine waits, for example along with its parent.
    // The guard stops deleteLater from running on a dead object.
    QPointer<QDialog> guard(dialog);
    const int result = co_await openAndAwait(dialog);
    if (guard)
        guard->deleteLater();
    // Escape or the window's close button yields a code below 100, which maps to 0. That is the
    // same answer as the first button.
    co_return result >= 100 ? result - 100 : 0;
}

} // namespace lumedra
