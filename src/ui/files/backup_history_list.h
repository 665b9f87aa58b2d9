// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/files/backup_files.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace lumedra {

class Theme;

/**
 * The backup history: the first 12 backups, each with its name, date and size and the
 * "Restore" and "Delete" buttons ("backupRestoreButton_{i}", "backupDeleteButton_{i}"), the
 * "12 most recent" note when there are more, and the empty text when there are none.
 */
class BackupHistoryList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackupHistoryList)

public:
    static constexpr int kShown = 12;

    BackupHistoryList(Theme *theme, AppLang lang, QWidget *parent = nullptr);

    void setEntries(const QList<BackupFileEntry> &newestFirst);
    const QList<BackupFileEntry> &entries() const { return m_entries; }
    void setLang(AppLang lang);

Q_SIGNALS:
    void restoreRequested(const QString &path);
    void deleteRequested(const QString &path);

private:
    void rebuild();

    Theme *m_theme;
    AppLang m_lang;
    QList<BackupFileEntry> m_entries;
    QVBoxLayout *m_rows;
    QLabel *m_more;
    QLabel *m_empty;
};

} // namespace lumedra
