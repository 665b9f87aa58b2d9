// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/files/attachment_list.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace lumedra {

struct AppContext;
class TopBar;

/**
 * The documents of one client and year: the files of its folder (subfolders included) and the
 * documents filed in `cliente_anexos` whose file is gone, which show as missing. Each can be
 * opened, printed, shown in the file manager and deleted (with confirmation); deleting a file
 * also removes the rows that record it. Opened over the client hub.
 */
class AttachmentsPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachmentsPage)

public:
    /// The client is held by @p clienteId in @p clientes (the shell's list).
    AttachmentsPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int year, AppLang lang,
                    std::function<void()> onBack, QWidget *parent = nullptr);

    const QString &folder() const { return m_folder; }
    const QList<AttachmentFile> &files() const { return m_files; }
    bool isLoading() const { return m_loading; }

    /// Reads the folder and the filed rows again.
    QCoro::Task<> refresh();
    QCoro::Task<> runAction(int index, AttachmentAction action);
    void openFolder();
    void copyFolderPath();

    void themeChanged() override;

Q_SIGNALS:
    void refreshed();

protected:
    void retranslate() override;

private:
    Cliente *cliente() const { return findCliente(m_clientes, m_clienteId); }
    void rebuildList();
    void toast(const QString &text);
    QCoro::Task<> remove(AttachmentFile file);

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_year;
    bool m_loading = true;
    int m_generation = 0;
    QString m_error;
    QString m_folder;
    QList<AttachmentFile> m_files;

    TopBar *m_bar;
    QToolButton *m_refresh;
    QToolButton *m_openFolder;
    QProgressBar *m_progress;
    QLabel *m_errorLabel;
    QWidget *m_body;
    QLabel *m_folderLabel;
    QPushButton *m_copy;
    QLabel *m_empty;
    QVBoxLayout *m_list;
};

} // namespace lumedra
