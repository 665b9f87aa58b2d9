// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/files/backup_history_list.h"

#include "ui/kit/card.h"
#include "ui/kit/icons.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Formats the time in local time as year-month-day hours:minutes.
QString historyDate(const QDateTime &t)
{
    return t.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
}

} // namespace

// Lays out the rows holder, the "more" note and the empty note, then draws the initial, empty
// state.
BackupHistoryList::BackupHistoryList(Theme *theme, AppLang lang, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_lang(lang)
{
    setObjectName(u"backupHistoryList"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *rows = new QWidget(this);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    m_more = new QLabel(this);
    m_more->setObjectName(u"historyMoreNote"_s);
    m_more->setProperty("role", u"muted"_s);
    m_empty = new QLabel(this);
    m_empty->setObjectName(u"historyEmptyLabel"_s);
    m_empty->setProperty("role", u"muted"_s);
    layout->addWidget(rows);
    layout->addWidget(m_more);
    layout->addWidget(m_empty);
    rebuild();
}

// Entries are expected newest first, since only the first kShown are drawn.
void BackupHistoryList::setEntries(const QList<BackupFileEntry> &newestFirst)
{
    m_entries = newestFirst;
    rebuild();
}

void BackupHistoryList::setLang(AppLang lang)
{
    m_lang = lang;
    rebuild();
}

void BackupHistoryList::rebuild()
{
    takeOutWidgetsLater(m_rows);
    // Without a theme, the icons use plain gray and red.
    const QColor iconColor = m_theme ? m_theme->color(ColorRole::onSurfaceVariant) : QColor(Qt::gray);
    const QColor errorColor = m_theme ? m_theme->color(ColorRole::error) : QColor(Qt::red);
    // At most kShown cards are drawn; any entries past that are left out, and the note below
    // appears.
    const qsizetype shown = std::min<qsizetype>(m_entries.size(), kShown);
    for (qsizetype i = 0; i < shown; ++i) {
        const BackupFileEntry &e = m_entries[i];
        auto *card = new Card(this);
        card->setObjectName(u"backupHistoryEntry_%1"_s.arg(i));
        card->setTone(CardTone::high);
        auto *row = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new QLabel(e.name, card);
        name->setObjectName(u"backupHistoryName"_s);
        name->setTextFormat(Qt::PlainText);
        // A file another backup's cleanup removed meanwhile shows as empty, not as an error.
        const QFileInfo now(e.path);
        // A missing file shows the epoch moment, in local time, and a size of 0.
        const QDateTime when = now.exists() ? now.lastModified() : QDateTime::fromMSecsSinceEpoch(0);
        auto *detail = new QLabel(historyDate(when) + u" • "_s + formatBackupSize(now.exists() ? now.size() : 0), card);
        detail->setObjectName(u"backupHistoryDetail"_s);
        detail->setProperty("role", u"muted"_s);
        texts->addWidget(name);
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        // These two tooltips read the same in both languages.
        auto *restore = new QToolButton(card);
        restore->setObjectName(u"backupRestoreButton_%1"_s.arg(i));
        restore->setIcon(themedIcon(IconName::upload, iconColor));
        restore->setToolTip(u"Restore"_s);
        restore->setAccessibleName(u"Restore "_s + e.name);
        auto *remove = new QToolButton(card);
        remove->setObjectName(u"backupDeleteButton_%1"_s.arg(i));
        remove->setIcon(themedIcon(IconName::trash, errorColor));
        remove->setToolTip(u"Delete"_s);
        remove->setAccessibleName(u"Delete "_s + e.name);
        row->addWidget(restore);
        row->addWidget(remove);
        card->body()->addLayout(row);
        // The path is copied into each handler, so a click reports the entry it was drawn for,
        // even after m_entries changes.
        const QString path = e.path;
        connect(restore, &QToolButton::clicked, this, [this, path] { Q_EMIT restoreRequested(path); });
        connect(remove, &QToolButton::clicked, this, [this, path] { Q_EMIT deleteRequested(path); });
        m_rows->addWidget(card);
        card->show();
    }
    m_more->setText(_t(m_lang, u"A mostrar os 12 mais recentes."_s, u"Showing 12 most recent."_s));
    // The note shows only when entries were cut off, and the empty label only when there are none.
    m_more->setVisible(m_entries.size() > kShown);
    m_empty->setText(_t(m_lang, u"Ainda não tens backups nesta pasta."_s, u"No backups found in this folder."_s));
    m_empty->setVisible(m_entries.isEmpty());
}

} // namespace lumedra
