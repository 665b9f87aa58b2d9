// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/message_bar.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

class QWidget;

namespace lumedra {

/// A desktop operation could not be started at all (no file manager, no handler, no process).
class DesktopServicesError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A yes/no question whose only affirmative button is confirmText.
struct ConfirmRequest {
    QString title;
    QString text;
    QString cancelText;  ///< "Cancelar" / "Cancel"
    QString confirmText; ///< the one affirmative button
    bool destructive = false;
};

/// Picker filters, in the toolkit's form.
inline const QString kBackupOpenFilter =
    QStringLiteral("Lumedra Backup (*.lumedra.json *.json);;All files (*)");
inline const QString kBackupSaveFilter =
    QStringLiteral("Lumedra Backup (*.lumedra.json);;JSON (*.json);;All files (*)");

/**
 * Everything that reaches the desktop from a page: pickers, opening and printing files,
 * showing a file in the file manager, the export folder, notices and confirmations. Pages get
 * it through their constructor; tests use a recording fake.
 *
 * Pickers give nothing when cancelled. The open/show/print operations report nothing; the
 * caller shows its own message first. A failure to reach the desktop at all throws
 * DesktopServicesError.
 */
class DesktopServices
{
public:
    DesktopServices() = default;
    virtual ~DesktopServices() = default;
    DesktopServices(const DesktopServices &) = delete;
    DesktopServices &operator=(const DesktopServices &) = delete;

    /// A file to read, starting in @p initialFolder.
    virtual QCoro::Task<std::optional<QString>> openFileDialog(QWidget *parent, QString initialFolder,
                                                                QString filter) = 0;
    /// A file to write, proposing @p suggestedName in @p initialFolder; asks before overwriting.
    virtual QCoro::Task<std::optional<QString>> saveFileDialog(QWidget *parent, QString suggestedName,
                                                                QString initialFolder, QString filter) = 0;
    /// A folder, starting at @p currentFolder when not empty.
    virtual QCoro::Task<std::optional<QString>> pickFolderDialog(QWidget *parent, QString currentFolder) = 0;

    /// Shows @p file selected in the file manager.
    virtual QCoro::Task<> openFolderSelect(QString file) = 0;
    /// Opens @p folder in the file manager.
    virtual QCoro::Task<> openFolder(QString folder) = 0;
    /// Opens a file, a folder or a mailto:/http(s): link with its default handler.
    virtual QCoro::Task<> openFile(QString pathOrLink) = 0;
    /// Sends @p file to the printer; when that fails, opens it instead.
    virtual QCoro::Task<> tryPrintFile(QString file) = 0;

    /// The existing folder exports are written to (created when missing).
    virtual QString resolveExportDir() = 0;

    /// Replaces every notice in @p screen's window with @p text; nothing when @p screen is not shown.
    virtual void toast(QWidget *screen, const QString &text, const MessageOptions &options) = 0;
    void toast(QWidget *screen, const QString &text) { toast(screen, text, MessageOptions{}); }

    /// Shows @p text after the notices already visible; when no window can show it now, as soon
    /// as one can.
    virtual void notice(QWidget *screen, const QString &text, const MessageOptions &options) = 0;
    void notice(QWidget *screen, const QString &text) { notice(screen, text, MessageOptions{}); }

    /// Asks @p request in a window-modal dialog; true only for its affirmative button.
    virtual QCoro::Task<bool> confirm(QWidget *parent, ConfirmRequest request) = 0;
};

} // namespace lumedra
