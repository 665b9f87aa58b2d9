// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/desktop/desktop_services.h"
#include "ui/desktop/desktop_services_platform.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>

#include <functional>
#include <memory>

class QFileDialog;

namespace lumedra {

/**
 * The desktop services of the running program: toolkit pickers opened with open() and awaited,
 * the file manager's ShowItems over D-Bus (Explorer /select on Windows), the default handler
 * for opening, lp or the print verb for printing, and the message bar for notices.
 *
 * @p currentUserEmail names the signed-in user (for the per-user export folder); the platform
 * defaults to the real system.
 */
class DesktopServicesQt final : public QObject, public DesktopServices
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopServicesQt)

public:
    explicit DesktopServicesQt(std::function<QString()> currentUserEmail,
                               std::unique_ptr<DesktopServicesPlatform> platform = nullptr,
                               QObject *parent = nullptr);
    ~DesktopServicesQt() override;

    using DesktopServices::notice;
    using DesktopServices::toast;

    QCoro::Task<std::optional<QString>> openFileDialog(QWidget *parent, QString initialFolder,
                                                        QString filter) override;
    QCoro::Task<std::optional<QString>> saveFileDialog(QWidget *parent, QString suggestedName,
                                                        QString initialFolder, QString filter) override;
    QCoro::Task<std::optional<QString>> pickFolderDialog(QWidget *parent, QString currentFolder) override;

    QCoro::Task<> openFolderSelect(QString file) override;
    QCoro::Task<> openFolder(QString folder) override;
    QCoro::Task<> openFile(QString pathOrLink) override;
    QCoro::Task<> tryPrintFile(QString file) override;

    QString resolveExportDir() override;

    void toast(QWidget *screen, const QString &text, const MessageOptions &options) override;
    void notice(QWidget *screen, const QString &text, const MessageOptions &options) override;
    QCoro::Task<bool> confirm(QWidget *parent, ConfirmRequest request) override;

    /// Where the chosen base folder ("backup_folder") is read from; default: the settings store.
    void setBackupFolderSetting(std::function<QString()> read);
    /// The environment the profile folder is taken from; default: the process's.
    void setEnvironment(const QProcessEnvironment &env);

    /// Notices waiting for a window to show them.
    int pendingNoticeCount() const { return static_cast<int>(m_pending.size()); }

    /// The URL the default handler gets for a path or a link (local paths become file: URLs;
    /// only mailto, http and https links are passed as links).
    static QUrl urlForPathOrLink(const QString &pathOrLink);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PendingNotice {
        QString text;
        MessageOptions options;
    };

    QCoro::Task<std::optional<QString>> runFileDialog(QFileDialog *dialog);
    void flushPendingNotices(QWidget *window);

    std::function<QString()> m_currentUserEmail;
    std::unique_ptr<DesktopServicesPlatform> m_platform;
    std::function<QString()> m_backupFolderSetting;
    QProcessEnvironment m_env;
    QList<PendingNotice> m_pending;
};

} // namespace lumedra
