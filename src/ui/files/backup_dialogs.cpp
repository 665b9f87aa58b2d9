// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/files/backup_dialogs.h"

#include "ui/kit/button_variant.h"
#include "ui/kit/dialog_await.h"
#include "ui/kit/password_field.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// The parts every dialog here shares. Callers add content to layout below the heading, then call
// addButtons.
struct DialogShell {
    QDialog *dialog;
    QVBoxLayout *layout;
    QPushButton *cancel;
    QPushButton *accept;
};

// Builds a window-modal dialog with a heading that repeats the title. The buttons are created but
// not placed, so content added afterwards sits above them. Cancel rejects and accept accepts.
DialogShell makeDialog(QWidget *parent, const QString &objectName, const QString &title, const QString &cancelText,
                       const QString &acceptText, int minWidth)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumWidth(minWidth);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    auto *heading = new QLabel(title, dialog);
    heading->setProperty("role", u"dialogTitle"_s);
    layout->addWidget(heading);

    auto *cancel = new QPushButton(cancelText, dialog);
    cancel->setObjectName(objectName + u"CancelButton"_s);
    // With auto-default off, focusing Cancel never makes Enter cancel; Enter stays with the
    // default accept button.
    cancel->setAutoDefault(false);
    setButtonVariant(cancel, ButtonVariant::text);
    auto *accept = new QPushButton(acceptText, dialog);
    accept->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(accept, &QPushButton::clicked, dialog, &QDialog::accept);
    return {dialog, layout, cancel, accept};
}

// Must be called after all content, since it appends the right-aligned Cancel/accept row at the
// bottom.
void addButtons(const DialogShell &d)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(d.cancel);
    row->addWidget(d.accept);
    d.layout->addSpacing(6);
    d.layout->addLayout(row);
}

// Adds a wrapping plain-text line, so file names and messages show literally. The object name is
// set only when one is given.
QLabel *addLine(const DialogShell &d, const QString &text, const QString &objectName = {})
{
    auto *label = new QLabel(text, d.dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    d.layout->addWidget(label);
    return label;
}

} // namespace

QCoro::Task<std::optional<QString>> askBackupPassword(QWidget *parent, AppLang lang, Theme *theme, QString title,
                                                      QString message)
{
    // The accept text is "OK" in both languages, so it is not translated.
    const DialogShell d = makeDialog(parent, u"backupPasswordDialog"_s, title, _t(lang, u"Cancelar"_s, u"Cancel"_s),
                                     u"OK"_s, 380);
    d.accept->setObjectName(u"backupPasswordOkButton"_s);
    addLine(d, message, u"backupPasswordMessage"_s);
    auto *label = new QLabel(u"Password"_s, d.dialog);
    auto *field = new PasswordField(theme, lang, d.dialog);
    field->setObjectName(u"backupPasswordEdit"_s);
    label->setBuddy(field);
    d.layout->addWidget(label);
    d.layout->addWidget(field);
    addButtons(d);
    // Focus starts in the field, so the user can type at once and press Enter to accept.
    field->setFocus();

    // The dialog is watched across the await. If it was destroyed while open, nothing can be read
    // and the answer is none.
    QPointer<QDialog> dialog(d.dialog);
    const int result = co_await openAndAwait(d.dialog);
    if (!dialog)
        co_return std::nullopt;
    // Read before deleteLater(), which only schedules deletion, so the field is still alive here.
    const QString text = field->text().trimmed();
    dialog->deleteLater();
    // Cancel, or an empty or all-blank entry, gives no answer; for example "  " trims to empty and
    // counts as none.
    if (result != QDialog::Accepted || text.isEmpty())
        co_return std::nullopt;
    co_return text;
}

QCoro::Task<RestoreConfirmation> confirmRestore(QWidget *parent, AppLang lang, Theme *, RestoreConfirmInfo info)
{
    // Binds the language once for the many texts below.
    const auto t = [lang](const QString &pt, const QString &en) { return _t(lang, pt, en); };
    const RestoreConfirmInfo &c = info;
    const DialogShell d = makeDialog(parent, u"restoreConfirmDialog"_s, t(u"Confirmar importação"_s, u"Confirm import"_s),
                                     t(u"Cancelar"_s, u"Cancel"_s), t(u"Importar"_s, u"Import"_s), 520);
    d.accept->setObjectName(u"restoreConfirmImportButton"_s);
    addLine(d, t(u"Ficheiro: "_s, u"File: "_s) + info.fileName);
    addLine(d, t(u"Data de exportação: "_s, u"Exported at: "_s)
                   + (c.exportedAt.isEmpty() ? t(u"desconhecida"_s, u"unknown"_s) : c.exportedAt));
    addLine(d, t(u"Modo: "_s, u"Mode: "_s) + c.mode);
    // The since line appears only for incremental backups that carry a since value.
    if (c.mode == u"incremental"_s && !c.since.isEmpty())
        addLine(d, t(u"Desde: "_s, u"Since: "_s) + c.since);
    QStringList years;
    for (const int y : c.years)
        years.append(QString::number(y));
    // Years are joined with ", ", and a dash is shown when the backup lists no years.
    addLine(d, t(u"Anos incluídos: "_s, u"Years included: "_s) + (years.isEmpty() ? u"—"_s : years.join(u", "_s)));
    addLine(d, t(u"Clientes no backup: "_s, u"Clients in backup: "_s) + QString::number(c.clientesInBackup),
            u"restoreConfirmCount"_s);
    addLine(d, t(u"A restaurar nos anos selecionados: %1 clientes, %2 anos de dados."_s,
                 u"To restore in the selected years: %1 clients, %2 years of data."_s)
                   .arg(info.clientesToRestore)
                   .arg(info.yearsToRestore));
    addLine(d, t(u"Ao importar, os clientes serão restaurados/atualizados por ID (upsert)."_s,
                 u"Import will restore/update clients by ID (upsert)."_s));
    // The overwrite warning appears only when some clients to restore already exist in the
    // account, and it is styled as an error.
    if (info.alreadyInAccount > 0) {
        QLabel *warn = addLine(d,
                               t(u"Atenção: %1 destes clientes já existem na tua conta e serão substituídos pelos do backup, "
                                 "com os dados dos anos restaurados."_s,
                                 u"Warning: %1 of these clients are already in your account and will be overwritten by "
                                 "the backup's, with the data of the restored years."_s)
                                   .arg(info.alreadyInAccount),
                               u"restoreOverwriteWarning"_s);
        warn->setProperty("role", u"error"_s);
    }
    QCheckBox *settings = nullptr;
    // The settings box exists only when the backup carries settings, and it starts ticked.
    if (c.hasSettings) {
        settings = new QCheckBox(t(u"Restaurar definições de backup"_s, u"Restore backup settings"_s), d.dialog);
        settings->setObjectName(u"restoreSettingsCheck"_s);
        settings->setChecked(true);
        d.layout->addWidget(settings);
        QLabel *note = addLine(d, t(u"Pasta, auto-backup, limpeza e encriptação."_s,
                                    u"Folder, auto-backup, cleanup and encryption."_s));
        note->setProperty("role", u"muted"_s);
    }
    addButtons(d);

    QPointer<QDialog> dialog(d.dialog);
    // Watched on its own; it is null when there was no settings box, which makes restoreSettings
    // false.
    QPointer<QCheckBox> box(settings);
    const int result = co_await openAndAwait(d.dialog);
    RestoreConfirmation out;
    // If the dialog was destroyed while open, the default answer is returned: no import and no
    // settings.
    if (!dialog)
        co_return out;
    out.import = result == QDialog::Accepted;
    // Settings come along only with an accepted import and a box that is still ticked.
    out.restoreSettings = out.import && box && box->isChecked();
    dialog->deleteLater();
    co_return out;
}

} // namespace lumedra
