// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/files/backup_settings.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace lumedra {

struct AppContext;
class BackupHistoryList;
class BusyButton;
class Card;
class ChoiceChip;
class SectionCard;

/**
 * The backups entry of the shell: the backup settings, the years the backups cover, full and
 * incremental backups (plain or encrypted), restore with its confirmation, the history of the
 * user folder with delete and cleanup, and a backup on demand. Encryption, decryption, building
 * and writing run off the UI thread and the restore writes in batches, so the window stays
 * responsive; each action is refused while it is still running, the others stay usable.
 */
class BackupsPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackupsPage)

public:
    BackupsPage(AppContext &ctx, QList<Cliente> &clientes, AppLang lang, std::function<QCoro::Task<>()> reloadClientes,
                QWidget *parent = nullptr);

    const BackupSettings &settings() const { return m_settings; }
    /// The user folder: the base folder joined with the signed-in user's folder name.
    QString userFolder() const;
    QList<int> availableYears() const { return m_available; }
    QList<int> selectedYears() const;
    QString statusText() const { return m_statusText; }
    bool isBusy() const { return m_exporting || m_importing || m_runningNow; }

    /// "Criar backup" (@p askWhere false) and "Guardar como..." (true).
    QCoro::Task<> exportBackup(bool askWhere);
    /// "Executar agora": a full automatic-style backup at once.
    QCoro::Task<> runBackupNow();
    /// "Importar backup" (nothing: ask for the file) or a history entry's "Restore".
    QCoro::Task<> importBackup(std::optional<QString> path = std::nullopt);
    /// A history entry's "Delete": confirmation, the account password, then the file.
    QCoro::Task<> deleteBackup(QString path);
    /// Lists the user folder again, cleaning up first when cleanup is on.
    void refreshHistory();

    void themeChanged() override;

Q_SIGNALS:
    /// The status line changed (or an action started or ended).
    void statusChanged();

protected:
    void retranslate() override;

private:
    QString userFolderName() const;
    void loadSettings();
    void saveSettings();
    void showSettings();
    void showNotes();
    void setStatus(const QString &text);
    void setProgress(int done, int total);
    void setBusyState();
    void toast(const QString &text);
    QCoro::Task<> loadRememberedFlag();
    QCoro::Task<std::optional<QString>> rememberedPassword();
    QCoro::Task<> chooseFolder();
    QCoro::Task<> setPassword();
    QCoro::Task<> removeSavedPassword();
    QCoro::Task<> onRememberToggled(bool on);
    void onAutoWeeklyToggled(bool on);
    void applyKeepLastN();
    void buildYearChips();

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    std::function<QCoro::Task<>()> m_reloadClientes;
    BackupSettings m_settings;
    QList<int> m_available;
    QSet<int> m_selected;
    QString m_visitPassword; ///< this visit's password; never stored
    bool m_hasRemembered = false;
    bool m_exporting = false;
    bool m_importing = false;
    bool m_runningNow = false;
    QString m_statusText;
    enum class AutoNote { none, enabled, needsPassword } m_autoNote = AutoNote::none;

    QLabel *m_title;
    QLabel *m_intro;
    SectionCard *m_settingsCard;
    QLabel *m_folderLabel;
    QPushButton *m_chooseFolder;
    QPushButton *m_openFolder;
    QCheckBox *m_autoWeekly;
    QLabel *m_autoLast;
    QLabel *m_autoHint;
    BusyButton *m_runNow;
    QCheckBox *m_encrypt;
    QLabel *m_encryptNote;
    QCheckBox *m_remember;
    QLabel *m_rememberNote;
    QCheckBox *m_cleanup;
    QLabel *m_cleanupNote;
    QLabel *m_keepLabel;
    QLineEdit *m_keepEdit;
    QPushButton *m_setPassword;
    QPushButton *m_removePassword;
    SectionCard *m_yearsCard;
    QWidget *m_chipsHost;
    QList<ChoiceChip *> m_chips;
    QPushButton *m_selectAll;
    QPushButton *m_clearYears;
    SectionCard *m_exportCard;
    QLabel *m_exportText;
    QCheckBox *m_incremental;
    QLabel *m_incrementalNote;
    BusyButton *m_create;
    BusyButton *m_saveAs;
    SectionCard *m_importCard;
    QLabel *m_importText;
    BusyButton *m_import;
    SectionCard *m_historyCard;
    QToolButton *m_refresh;
    BackupHistoryList *m_history;
    Card *m_statusCard;
    QLabel *m_status;
    QProgressBar *m_progress;
};

} // namespace lumedra
