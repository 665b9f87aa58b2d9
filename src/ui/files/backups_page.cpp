// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/files/backups_page.h"

#include "core/files/atomic_write.h"
#include "core/files/backup_files.h"
#include "core/files/backup_payload.h"
#include "core/files/backup_restore_plan.h"
#include "core/files/folder_rules.h"
#include "storage/backend.h"
#include "storage/files/auto_backup.h"
#include "storage/files/backup_jobs.h"
#include "storage/files/backup_restore.h"
#include "storage/files/backup_rows.h"
#include "storage/files/secret_store.h"
#include "ui/auth/security_actions.h"
#include "ui/desktop/desktop_services.h"
#include "ui/files/backup_dialogs.h"
#include "ui/files/backup_history_list.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/icons.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/section_card.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Turns a caught exception's message into the text appended to failure statuses and toasts,
// reading the bytes as UTF-8.
QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Builds the secondary text labels of the cards; word wrap lets long notes and hints break across
// lines instead of widening the page.
QLabel *mutedLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setProperty("role", u"muted"_s);
    label->setWordWrap(true);
    return label;
}

// The checkbox starts without text; retranslate gives it its label and showSettings its checked
// state.
QCheckBox *switchBox(QWidget *parent, const QString &objectName)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(objectName);
    return box;
}

// The card title is left empty here and set in retranslate.
SectionCard *section(Theme *theme, QWidget *parent, const QString &objectName)
{
    auto *card = new SectionCard(theme, parent);
    card->setObjectName(objectName);
    return card;
}

/// Marks a flag busy for as long as it lives and tells the page when it changes.
class BusyFlag
{
public:
    // The flag is raised and the callback called at once, so the busy look appears before the
    // coroutine's first suspension.
    BusyFlag(bool &flag, BackupsPage *page, std::function<void()> changed)
        : m_flag(flag)
        , m_page(page)
        , m_changed(std::move(changed))
    {
        m_flag = true;
        m_changed();
    }
    // When the page is already destroyed the flag refers to one of its members, so neither the
    // flag nor the callback may be touched; the QPointer tells the two cases apart.
    ~BusyFlag()
    {
        if (!m_page)
            return;
        m_flag = false;
        m_changed();
    }
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;

private:
    // Refers to a member of the page, so it lives only as long as the page does.
    bool &m_flag;
    // Turns null when the page is destroyed, which is how the destructor knows to skip the reset.
    QPointer<BackupsPage> m_page;
    std::function<void()> m_changed;
};

} // namespace

// Works out the year choices before any widget exists: the union of every client's anos, sorted
// and without duplicates, or just the current year when no client has any. The current and
// previous years start selected, and if neither is among the choices all of them are. Example:
// anos {2022, 2024} in a 2025 clock gives choices [2022, 2024] and selects only 2024; anos {2019}
// gives [2019] with 2019 selected.
BackupsPage::BackupsPage(AppContext &ctx, QList<Cliente> &clientes, AppLang lang,
                         std::function<QCoro::Task<>()> reloadClientes, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_reloadClientes(std::move(reloadClientes))
{
    setObjectName(u"backupsPage"_s);

    // std::set keeps the years ascending and unique, so m_available and the chips come out in
    // order.
    std::set<int> years;
    for (const Cliente &c : std::as_const(m_clientes))
        years.insert(c.anos.cbegin(), c.anos.cend());
    const int current = m_ctx.now().date().year();
    if (years.empty())
        years.insert(current);
    // The clock comes from the context and not the system, so the default years follow whatever
    // time the context reports.
    m_available = QList<int>(years.cbegin(), years.cend());
    for (const int y : std::as_const(m_available)) {
        if (y == current || y == current - 1)
            m_selected.insert(y);
    }
    if (m_selected.isEmpty())
        m_selected = QSet<int>(m_available.cbegin(), m_available.cend());

    // The whole page scrolls as one canvas; the outer layout holds only the scroll area, with no
    // margins, so the page fills its slot.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"backupsScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *canvas = new QWidget(scroll);
    scroll->setWidget(canvas);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(28, 22, 28, 24);
    layout->setSpacing(14);

    m_title = new QLabel(canvas);
    m_title->setObjectName(u"backupsTitle"_s);
    QFont tf = m_title->font();
    // The title is 1.9 times the inherited point size, so it scales with the base font.
    tf.setPointSizeF(tf.pointSizeF() * 1.9);
    tf.setWeight(QFont::Black);
    m_title->setFont(tf);
    m_intro = mutedLabel(canvas, u"backupsIntro"_s);
    layout->addWidget(m_title);
    layout->addWidget(m_intro);

    // Settings.
    m_settingsCard = section(theme(), canvas, u"backupSettingsCard"_s);
    QVBoxLayout *s = m_settingsCard->contentLayout();
    m_folderLabel = new QLabel(m_settingsCard);
    m_folderLabel->setObjectName(u"backupFolderLabel"_s);
    m_folderLabel->setWordWrap(true);
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_chooseFolder = new QPushButton(m_settingsCard);
    m_chooseFolder->setObjectName(u"chooseFolderButton"_s);
    setButtonVariant(m_chooseFolder, ButtonVariant::tonal);
    m_openFolder = new QPushButton(m_settingsCard);
    m_openFolder->setObjectName(u"openBackupFolderButton"_s);
    setButtonVariant(m_openFolder, ButtonVariant::outlined);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folderLabel, 1);
    folderRow->addWidget(m_chooseFolder);
    folderRow->addWidget(m_openFolder);
    s->addLayout(folderRow);

    m_autoWeekly = switchBox(m_settingsCard, u"autoWeeklySwitch"_s);
    m_autoLast = mutedLabel(m_settingsCard, u"autoWeeklyLast"_s);
    m_autoHint = mutedLabel(m_settingsCard, u"autoWeeklyHint"_s);
    m_runNow = new BusyButton(m_settingsCard);
    m_runNow->setObjectName(u"runNowButton"_s);
    // The busy look of this button is driven by setBusyState from m_runningNow, the same as the
    // create, save-as and import buttons.
    m_runNow->setAutoBusy(false);
    setButtonVariant(m_runNow, ButtonVariant::tonal);
    auto *autoRow = new QHBoxLayout;
    auto *autoTexts = new QVBoxLayout;
    autoTexts->addWidget(m_autoWeekly);
    autoTexts->addWidget(m_autoLast);
    autoTexts->addWidget(m_autoHint);
    autoRow->addLayout(autoTexts, 1);
    autoRow->addWidget(m_runNow, 0, Qt::AlignTop);
    s->addLayout(autoRow);

    m_encrypt = switchBox(m_settingsCard, u"encryptSwitch"_s);
    m_encryptNote = mutedLabel(m_settingsCard, u"encryptNote"_s);
    m_remember = switchBox(m_settingsCard, u"rememberPasswordSwitch"_s);
    m_rememberNote = mutedLabel(m_settingsCard, u"rememberPasswordNote"_s);
    m_cleanup = switchBox(m_settingsCard, u"cleanupSwitch"_s);
    m_cleanupNote = mutedLabel(m_settingsCard, u"cleanupNote"_s);
    for (QWidget *w : {static_cast<QWidget *>(m_encrypt), static_cast<QWidget *>(m_encryptNote),
                       static_cast<QWidget *>(m_remember), static_cast<QWidget *>(m_rememberNote),
                       static_cast<QWidget *>(m_cleanup), static_cast<QWidget *>(m_cleanupNote)})
        s->addWidget(w);
    m_keepLabel = new QLabel(m_settingsCard);
    m_keepEdit = new QLineEdit(m_settingsCard);
    m_keepEdit->setObjectName(u"keepLastEdit"_s);
    // The placeholder shows only while the field is empty; showSettings normally fills it with the
    // stored count.
    m_keepEdit->setPlaceholderText(u"20"_s);
    m_keepEdit->setMaximumWidth(90);
    // The buddy lets a mnemonic in the label text move the focus to the count field.
    m_keepLabel->setBuddy(m_keepEdit);
    auto *keepRow = new QHBoxLayout;
    keepRow->addWidget(m_keepLabel);
    keepRow->addWidget(m_keepEdit);
    keepRow->addStretch(1);
    s->addLayout(keepRow);
    m_setPassword = new QPushButton(m_settingsCard);
    m_setPassword->setObjectName(u"setPasswordButton"_s);
    setButtonVariant(m_setPassword, ButtonVariant::outlined);
    m_removePassword = new QPushButton(m_settingsCard);
    m_removePassword->setObjectName(u"removePasswordButton"_s);
    setButtonVariant(m_removePassword, ButtonVariant::text);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_setPassword);
    passwordRow->addWidget(m_removePassword);
    passwordRow->addStretch(1);
    s->addLayout(passwordRow);
    layout->addWidget(m_settingsCard);

    // Years.
    m_yearsCard = section(theme(), canvas, u"backupYearsCard"_s);
    m_chipsHost = new QWidget(m_yearsCard);
    auto *chipsRow = new QHBoxLayout(m_chipsHost);
    chipsRow->setContentsMargins(0, 0, 0, 0);
    m_selectAll = new QPushButton(m_yearsCard);
    m_selectAll->setObjectName(u"selectAllYearsButton"_s);
    setButtonVariant(m_selectAll, ButtonVariant::text);
    m_clearYears = new QPushButton(m_yearsCard);
    m_clearYears->setObjectName(u"clearYearsButton"_s);
    setButtonVariant(m_clearYears, ButtonVariant::text);
    auto *yearButtons = new QHBoxLayout;
    yearButtons->addWidget(m_selectAll);
    yearButtons->addWidget(m_clearYears);
    yearButtons->addStretch(1);
    m_yearsCard->contentLayout()->addWidget(m_chipsHost);
    m_yearsCard->contentLayout()->addLayout(yearButtons);
    layout->addWidget(m_yearsCard);
    // Needs m_available and m_selected from above and the chips host's layout created just before.
    buildYearChips();

    // Export and import.
    m_exportCard = section(theme(), canvas, u"backupExportCard"_s);
    m_exportText = mutedLabel(m_exportCard, u"exportText"_s);
    m_incremental = new QCheckBox(m_exportCard);
    m_incremental->setObjectName(u"incrementalCheck"_s);
    m_incrementalNote = mutedLabel(m_exportCard, u"incrementalNote"_s);
    m_create = new BusyButton(m_exportCard);
    m_create->setObjectName(u"createBackupButton"_s);
    m_create->setAutoBusy(false);
    m_saveAs = new BusyButton(m_exportCard);
    m_saveAs->setObjectName(u"saveAsButton"_s);
    m_saveAs->setAutoBusy(false);
    setButtonVariant(m_saveAs, ButtonVariant::outlined);
    auto *exportRow = new QHBoxLayout;
    exportRow->addWidget(m_create);
    exportRow->addWidget(m_saveAs);
    exportRow->addStretch(1);
    for (QWidget *w : {static_cast<QWidget *>(m_exportText), static_cast<QWidget *>(m_incremental),
                       static_cast<QWidget *>(m_incrementalNote)})
        m_exportCard->contentLayout()->addWidget(w);
    m_exportCard->contentLayout()->addLayout(exportRow);
    layout->addWidget(m_exportCard);

    m_importCard = section(theme(), canvas, u"backupImportCard"_s);
    m_importText = mutedLabel(m_importCard, u"importText"_s);
    m_import = new BusyButton(m_importCard);
    m_import->setObjectName(u"importBackupButton"_s);
    m_import->setAutoBusy(false);
    auto *importRow = new QHBoxLayout;
    importRow->addWidget(m_import);
    importRow->addStretch(1);
    m_importCard->contentLayout()->addWidget(m_importText);
    m_importCard->contentLayout()->addLayout(importRow);
    layout->addWidget(m_importCard);

    // History and status.
    m_historyCard = section(theme(), canvas, u"backupHistoryCard"_s);
    m_refresh = new QToolButton(m_historyCard);
    m_refresh->setObjectName(u"refreshHistoryButton"_s);
    // The list gets the language now; retranslate passes later changes through setLang.
    m_history = new BackupHistoryList(theme(), lang, m_historyCard);
    auto *historyTop = new QHBoxLayout;
    historyTop->addStretch(1);
    historyTop->addWidget(m_refresh);
    m_historyCard->contentLayout()->addLayout(historyTop);
    m_historyCard->contentLayout()->addWidget(m_history);
    layout->addWidget(m_historyCard);

    m_statusCard = new Card(canvas);
    m_statusCard->setObjectName(u"backupStatusCard"_s);
    m_status = new QLabel(m_statusCard);
    m_status->setObjectName(u"backupStatusLabel"_s);
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_progress = new QProgressBar(m_statusCard);
    m_progress->setObjectName(u"backupProgress"_s);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    // Stays hidden until a job calls setProgress, and setBusyState hides it again once no job is
    // busy.
    m_progress->hide();
    m_statusCard->body()->addWidget(m_status);
    m_statusCard->body()->addWidget(m_progress);
    // Hidden until setStatus receives a non-empty text.
    m_statusCard->hide();
    layout->addWidget(m_statusCard);
    layout->addStretch(1);

    connect(m_chooseFolder, &QPushButton::clicked, this, [this] { chooseFolder(); });
    // The folder is opened only when ensurePrivateFolder returns an empty string, that is, reports
    // no problem with it.
    connect(m_openFolder, &QPushButton::clicked, this, [this] {
        if (ensurePrivateFolder(userFolder()).isEmpty())
            m_ctx.desktop->openFolder(userFolder());
    });
    connect(m_autoWeekly, &QCheckBox::toggled, this, &BackupsPage::onAutoWeeklyToggled);
    // showSettings runs after the save so the encryption note follows the new state.
    connect(m_encrypt, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.encryptEnabled = on;
        saveSettings();
        showSettings();
    });
    connect(m_remember, &QCheckBox::toggled, this, [this](bool on) { onRememberToggled(on); });
    // The count typed in the keep field is taken along even if it was never submitted, and the
    // history is listed again because the cleanup changes which files it shows.
    connect(m_cleanup, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.autoCleanup = on;
        m_settings.keepLastN = parseKeepLastN(m_keepEdit->text(), m_settings.keepLastN);
        saveSettings();
        showSettings();
        refreshHistory();
    });
    // editingFinished fires on Enter or when the field loses focus, not on each keystroke.
    connect(m_keepEdit, &QLineEdit::editingFinished, this, &BackupsPage::applyKeepLastN);
    connect(m_setPassword, &QPushButton::clicked, this, [this] { setPassword(); });
    connect(m_removePassword, &QPushButton::clicked, this, [this] { removeSavedPassword(); });
    // The chips only report to m_selected and never read it back, so after changing the set in
    // bulk the chips are rebuilt to show it.
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        m_selected = QSet<int>(m_available.cbegin(), m_available.cend());
        buildYearChips();
    });
    connect(m_clearYears, &QPushButton::clicked, this, [this] {
        m_selected.clear();
        buildYearChips();
    });
    // Each busy button calls a coroutine whose task is not kept; each coroutine guards itself
    // against re-entry with its flag.
    connect(m_runNow, &BusyButton::triggered, this, [this] { runBackupNow(); });
    connect(m_create, &BusyButton::triggered, this, [this] { exportBackup(false); });
    connect(m_saveAs, &BusyButton::triggered, this, [this] { exportBackup(true); });
    connect(m_import, &BusyButton::triggered, this, [this] { importBackup(); });
    connect(m_refresh, &QToolButton::clicked, this, &BackupsPage::refreshHistory);
    // A restore from the history skips the file dialog by passing the path; a deletion goes
    // through two confirmations.
    connect(m_history, &BackupHistoryList::restoreRequested, this, [this](const QString &path) { importBackup(path); });
    connect(m_history, &BackupHistoryList::deleteRequested, this, [this](const QString &path) { deleteBackup(path); });

    // Texts and icons are set before the settings are read, so showSettings and showNotes work on
    // labelled widgets.
    retranslate();
    themeChanged();
    // The settings and the history are read once the page is set up.
    loadSettings();
    // Needs the settings just loaded: it reads the folder and the cleanup count from m_settings.
    refreshHistory();
    // Runs last because rememberedPassword looks at m_settings.rememberPassword; the task is not
    // awaited, so the remove-password button appears once the secure store answers.
    loadRememberedFlag();
}

QString BackupsPage::userFolderName() const
{
    // The user's subfolder name comes from the signed-in account's email, passed through
    // sanitizeEmailForWindowsName.
    return sanitizeEmailForWindowsName(m_ctx.backend->currentUserEmail());
}

QString BackupsPage::userFolder() const
{
    // The folder is the effective base folder from the settings and environment joined with the
    // user's subfolder name.
    return backupFolderForUser(effectiveBaseFolder(m_settings, m_ctx.environment), userFolderName()).trimmed();
}

QList<int> BackupsPage::selectedYears() const
{
    // QSet has no order, so the years are sorted ascending before they go into a backup or a
    // restore plan.
    QList<int> out(m_selected.cbegin(), m_selected.cend());
    std::sort(out.begin(), out.end());
    return out;
}

void BackupsPage::toast(const QString &text)
{
    m_ctx.desktop->toast(this, text);
}

// ---- settings ------------------------------------------------------------------------------

void BackupsPage::loadSettings()
{
    // Reads this user's settings from the local settings file; userFolder and every later save
    // depend on the result.
    m_settings = readBackupSettings(*openLocalSettings(m_ctx.settingsFile), userFolderName());
    // The error text from ensurePrivateFolder is dropped here; the export and auto backup paths
    // check it again and fail with it.
    ensurePrivateFolder(userFolder());
    showSettings();
}

void BackupsPage::saveSettings()
{
    // The store is opened anew on every save and handed to writeBackupSettings.
    const auto store = openLocalSettings(m_ctx.settingsFile);
    writeBackupSettings(*store, m_settings);
}

void BackupsPage::showSettings()
{
    // The signals are blocked because the toggled handlers save and call showSettings again;
    // without the blocker every refresh would write the settings back and run the handlers in a
    // loop.
    const auto quiet = [](QCheckBox *box, bool on) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    };
    quiet(m_autoWeekly, m_settings.autoWeekly);
    quiet(m_encrypt, m_settings.encryptEnabled);
    quiet(m_remember, m_settings.rememberPassword);
    quiet(m_cleanup, m_settings.autoCleanup);
    // Overwrites any unsubmitted text in the keep field with the stored count.
    m_keepEdit->setText(QString::number(m_settings.keepLastN));
    // The count only matters while cleanup is on, so the field is editable only then.
    m_keepEdit->setEnabled(m_settings.autoCleanup);
    showNotes();
}

void BackupsPage::showNotes()
{
    m_folderLabel->setText(QDir::toNativeSeparators(userFolder()));
    // lastAutoMs is an optional epoch time in milliseconds; without a value the label says the
    // auto backup never ran.
    m_autoLast->setText(m_settings.lastAutoMs
                            ? _t(u"Último: "_s, u"Last: "_s)
                                  + QDateTime::fromMSecsSinceEpoch(*m_settings.lastAutoMs).toString(u"yyyy-MM-dd HH:mm"_s)
                            : _t(u"Ainda não executado."_s, u"Not run yet."_s));
    QString hint;
    // m_autoNote changes only in onAutoWeeklyToggled, so the hint appears after the user flips the
    // switch and not when the page opens; with AutoNote::none the hint stays empty and hidden.
    if (m_autoNote == AutoNote::enabled)
        hint = _t(u"Ativado. A app faz o backup 1x/semana enquanto estiver aberta."_s,
                  u"Enabled. The app will backup weekly while open."_s);
    else if (m_autoNote == AutoNote::needsPassword)
        hint = _t(u"Nota: com encriptação ativa, o backup automático só funciona se guardares a password nas definições."_s,
                  u"Note: with encryption enabled, auto backup requires a stored password."_s);
    m_autoHint->setText(hint);
    m_autoHint->setVisible(!hint.isEmpty());
    // The note reflects only the switch and not whether a password is known.
    m_encryptNote->setText(m_settings.encryptEnabled ? _t(u"Backups ficam protegidos (AES)."_s, u"Backups are protected (AES)."_s)
                                                     : _t(u"Desligado."_s, u"Disabled."_s));
    // Shows the date an incremental export would start from, or that the first export will be full
    // when no export has been recorded.
    m_incrementalNote->setText(m_settings.lastExportMs
                                   ? _t(u"Desde: "_s, u"Since: "_s)
                                         + QDateTime::fromMSecsSinceEpoch(*m_settings.lastExportMs).toString(u"dd/MM/yyyy HH:mm"_s)
                                   : _t(u"Sem backup anterior. A primeira exportação será completa."_s,
                                        u"No previous backup. First export will be full."_s));
    // The remove button shows only while the secure store is known to hold a password.
    m_removePassword->setVisible(m_hasRemembered);
}

void BackupsPage::onAutoWeeklyToggled(bool on)
{
    // The setting is saved before the hint is chosen, so a failure further on still leaves the
    // switch stored.
    m_settings.autoWeekly = on;
    saveSettings();
    m_autoNote = AutoNote::none;
    // Example: with encryption on and no remembered password the hint becomes needsPassword; with
    // encryption off it is enabled whether or not a password is kept.
    if (on)
        m_autoNote = !m_settings.encryptEnabled || m_hasRemembered ? AutoNote::enabled : AutoNote::needsPassword;
    showSettings();
}

QCoro::Task<> BackupsPage::onRememberToggled(bool on)
{
    // Saved and shown first, so the switch sticks even if clearing the store fails or the page
    // goes away during it.
    m_settings.rememberPassword = on;
    saveSettings();
    showSettings();
    // Turning the switch on stores nothing by itself; the password is written when it is next set.
    // Turning it off deletes the stored one, if a store exists.
    if (on || !m_ctx.secrets)
        co_return;
    // The page may be destroyed while the coroutine waits, so every resumption checks this pointer
    // before touching members.
    QPointer<BackupsPage> self(this);
    try {
        co_await m_ctx.secrets->remove(BackupKeys::savedPassword);
    } catch (const std::exception &) {
        // Nothing could be stored there either.
    }
    // The flag is cleared even when the removal threw, because with the switch off
    // rememberedPassword no longer reads the store.
    if (!self)
        co_return;
    m_hasRemembered = false;
    showSettings();
}

void BackupsPage::applyKeepLastN()
{
    // The typed text is parsed with the current count as fallback and written back, so the field
    // always shows what is in force; text parseKeepLastN rejects simply reverts to the old count.
    const int n = parseKeepLastN(m_keepEdit->text(), m_settings.keepLastN);
    m_keepEdit->setText(QString::number(n));
    // An unchanged count needs no save and no new history listing.
    if (n == m_settings.keepLastN)
        return;
    m_settings.keepLastN = n;
    saveSettings();
    refreshHistory();
}

QCoro::Task<> BackupsPage::loadRememberedFlag()
{
    QPointer<BackupsPage> self(this);
    // The flag tracks whether rememberedPassword finds a usable password, not just whether a key
    // exists.
    const auto kept = co_await rememberedPassword();
    if (!self)
        co_return;
    // Shows or hides the remove-password button through showSettings.
    m_hasRemembered = kept.has_value();
    showSettings();
}

QCoro::Task<std::optional<QString>> BackupsPage::rememberedPassword()
{
    // With "remember" off nothing is kept, and the secure store is not woken for nothing.
    if (!m_ctx.secrets || !m_settings.rememberPassword)
        co_return std::nullopt;
    // A stored password is trimmed, and one made only of whitespace counts as none.
    try {
        const auto kept = co_await m_ctx.secrets->read(BackupKeys::savedPassword);
        // Any exception from the store, for example when the platform has none, makes the result
        // nullopt, so callers go on to ask the user.
        if (kept && !kept->trimmed().isEmpty())
            co_return kept->trimmed();
    } catch (const std::exception &) {
        // No secure store: nothing is remembered.
    }
    co_return std::nullopt;
}

QCoro::Task<> BackupsPage::chooseFolder()
{
    // If the user closes the page while the folder dialog is open, nothing after the dialog runs.
    QPointer<BackupsPage> self(this);
    const auto chosen = co_await m_ctx.desktop->pickFolderDialog(this, effectiveBaseFolder(m_settings, m_ctx.environment));
    // A cancelled dialog or a blank choice keeps the current folder.
    if (!self || !chosen || chosen->trimmed().isEmpty())
        co_return;
    // The chosen base goes through normalizeBackupBaseFolder with the user folder name before it
    // is stored; userFolder then joins the user folder onto it.
    m_settings.folder = normalizeBackupBaseFolder(chosen->trimmed(), userFolderName());
    // A folder that cannot be prepared is reported, but the choice is still saved and the history
    // listed from it.
    if (const QString why = ensurePrivateFolder(userFolder()); !why.isEmpty())
        toast(why);
    saveSettings();
    showSettings();
    refreshHistory();
}

QCoro::Task<> BackupsPage::setPassword()
{
    QPointer<BackupsPage> self(this);
    // The dialog result is empty when the user cancels, and then nothing changes.
    const auto answer = co_await askBackupPassword(this, lang(), theme(), _t(u"Definir password"_s, u"Set password"_s),
                                                   _t(u"Define a password para encriptar/desencriptar backups."_s,
                                                      u"Set the password to encrypt/decrypt backups."_s));
    if (!self || !answer)
        co_return;
    // The visit password lives only in memory and serves encrypted exports when nothing is
    // remembered.
    m_visitPassword = *answer;
    // Writing to the store happens only with the remember switch on; otherwise the password stays
    // for this visit.
    if (m_settings.rememberPassword && m_ctx.secrets) {
        try {
            // A failed write is reported and m_hasRemembered stays as it was, but the visit
            // password is still in place.
            co_await m_ctx.secrets->write(BackupKeys::savedPassword, *answer);
            if (!self)
                co_return;
            m_hasRemembered = true;
        } catch (const std::exception &e) {
            // The page can be gone after the failed write, so the toast is guarded.
            if (self)
                toast(_t(u"Não foi possível guardar a password neste PC: "_s, u"Could not remember the password on this PC: "_s)
                      + errorText(e));
        }
    } else if (m_settings.rememberPassword) {
        // The remember switch is on but the context has no secure store, so the user is told the
        // password stays for this visit only.
        toast(_t(u"Este PC não tem um cofre seguro de credenciais: a password fica só para esta visita."_s,
                 u"This PC has no secure credential store: the password is kept for this visit only."_s));
    }
    // Reached after every branch above, including the catch, so the page is checked once more
    // before the final refresh and confirmation.
    if (!self)
        co_return;
    showSettings();
    toast(_t(u"Password definida."_s, u"Password set."_s));
}

QCoro::Task<> BackupsPage::removeSavedPassword()
{
    QPointer<BackupsPage> self(this);
    // Errors from the store are swallowed: the button's result is the same either way, the flag
    // cleared and the button hidden.
    if (m_ctx.secrets) {
        try {
            co_await m_ctx.secrets->remove(BackupKeys::savedPassword);
        } catch (const std::exception &) {
        }
    }
    // The confirmation toast is shown even if the store threw, since the flag is cleared
    // regardless.
    if (!self)
        co_return;
    m_hasRemembered = false;
    showSettings();
    toast(_t(u"Password guardada removida."_s, u"Saved password removed."_s));
}

void BackupsPage::buildYearChips()
{
    // The host was given a QHBoxLayout in the constructor, so the cast holds.
    auto *row = static_cast<QHBoxLayout *>(m_chipsHost->layout());
    // The old chips are removed and m_chips emptied before the new set is built, so repeated
    // rebuilds do not pile up chips.
    takeOutWidgetsLater(row);
    m_chips.clear();
    for (const int y : std::as_const(m_available)) {
        // One chip per available year in ascending order, checked when the year is selected.
        auto *chip = new ChoiceChip(QString::number(y), theme(), m_chipsHost);
        // Each chip gets an object name with its year, such as "yearChip_2024".
        chip->setObjectName(u"yearChip_%1"_s.arg(y));
        chip->setChecked(m_selected.contains(y));
        // The lambda captures its own year, so toggling one chip changes only that year in
        // m_selected and rebuilds nothing.
        connect(chip, &ChoiceChip::toggled, this, [this, y](bool on) {
            if (on)
                m_selected.insert(y);
            else
                m_selected.remove(y);
        });
        // show is called because chips added to a visible parent are otherwise not shown.
        row->addWidget(chip);
        chip->show();
        m_chips.append(chip);
    }
    // The trailing stretch keeps the chips packed to the left.
    row->addStretch(1);
}

// ---- status --------------------------------------------------------------------------------

void BackupsPage::setStatus(const QString &text)
{
    // m_statusText keeps the text for whatever listens to statusChanged.
    m_statusText = text;
    m_status->setText(text);
    // An empty text hides the whole status card, progress bar included.
    m_statusCard->setVisible(!text.isEmpty());
    Q_EMIT statusChanged();
}

void BackupsPage::setProgress(int done, int total)
{
    // Example: setProgress(3, 10) sets range 0 to 10 with value 3; setProgress(0, 0) switches to
    // the busy indicator.
    if (total <= 0) {
        m_progress->setRange(0, 0); // turning: the length of the work is not known
    } else {
        m_progress->setRange(0, total);
        m_progress->setValue(done);
    }
    // The bar is shown on every call; only setBusyState hides it.
    m_progress->show();
}

void BackupsPage::setBusyState()
{
    // Both export buttons share one flag, so a plain export and a save-as export never run
    // together.
    m_create->setBusy(m_exporting);
    m_saveAs->setBusy(m_exporting);
    m_import->setBusy(m_importing);
    m_runNow->setBusy(m_runningNow);
    // The bar is hidden only once isBusy reports that no job is running.
    if (!isBusy())
        m_progress->hide();
    Q_EMIT statusChanged();
}

void BackupsPage::refreshHistory()
{
    // Lists the files of the current user's folder, so a new folder or account changes the history
    // at once.
    const QString folder = userFolder();
    QList<BackupFileEntry> files = listBackupFiles(folder);
    // With cleanup on and more files than the count, only the kept part of the list is shown;
    // example: 25 files and keepLastN 20 hand the 25 to cleanupBackupFiles and display its kept
    // list.
    if (m_settings.autoCleanup && files.size() > m_settings.keepLastN)
        files = cleanupBackupFiles(files, m_settings.keepLastN).kept;
    // setEntries stores the list, which deleteBackup later checks paths against.
    m_history->setEntries(files);
}

// ---- export --------------------------------------------------------------------------------

QCoro::Task<> BackupsPage::exportBackup(bool askWhere)
{
    // A second click while an export runs is ignored.
    if (m_exporting)
        co_return;
    // With no year chosen the export stops before the busy state, with only a status text.
    if (m_selected.isEmpty()) {
        setStatus(_t(u"Seleciona pelo menos um ano."_s, u"Select at least one year."_s));
        co_return;
    }
    // Every resumption after a co_await checks this pointer before touching the page.
    QPointer<BackupsPage> self(this);
    // Lives until the coroutine ends by any path, early co_return and caught exception included,
    // and then clears m_exporting and updates the buttons.
    BusyFlag busy(m_exporting, this, [this] { setBusyState(); });
    const AppLang lang = this->lang();
    // The language is captured at the start, so every message of this run uses it even if the user
    // switches language midway.
    const auto t = [lang](const QString &pt, const QString &en) { return lumedra::_t(lang, pt, en); };
    setStatus(t(u"A preparar backup..."_s, u"Preparing backup..."_s));
    setProgress(0, 0);
    try {
        Backend &backend = *m_ctx.backend;
        // Without a signed-in user the export fails at once with a request to log in again.
        if (backend.currentUserId().isEmpty())
            throw std::runtime_error(toStd(t(u"Sessão inválida. Faz login novamente."_s, u"Invalid session. Please login again."_s)));
        // An incremental export needs both the check box and a recorded previous export; example:
        // checked but no lastExportMs gives a full export and a toast saying so.
        bool incremental = m_incremental->isChecked() && m_settings.lastExportMs.has_value();
        if (m_incremental->isChecked() && !incremental)
            toast(t(u"Sem backup anterior: a criar backup completo."_s, u"No previous backup: creating a full backup."_s));
        // since stays empty for a full export, so selectBackupRows gets no lower bound.
        std::optional<QDateTime> since;
        if (incremental)
            since = QDateTime::fromMSecsSinceEpoch(*m_settings.lastExportMs);
        const QDateTime now = m_ctx.now();
        const QString folder = userFolder();
        const QString name = userFolderName();
        const QList<int> years = selectedYears();

        // Fetches the client rows and year rows, restricted to changes since the last export when
        // since is set.
        BackupRows rows = co_await selectBackupRows(backend, since);
        if (!self)
            co_return;
        // The snapshot records the page's settings so that a restore can bring them back; here the
        // email is trimmed and lowercased.
        BackupSettingsSnapshot snapshot;
        snapshot.backupFolder = effectiveBaseFolder(m_settings, m_ctx.environment);
        snapshot.userEmail = backend.currentUserEmail().trimmed().toLower();
        snapshot.userFolder = name;
        snapshot.effectiveFolder = folder;
        snapshot.autoWeekly = m_settings.autoWeekly;
        snapshot.autoCleanup = m_settings.autoCleanup;
        snapshot.keepLastN = m_settings.keepLastN;
        snapshot.encryptEnabled = m_settings.encryptEnabled;
        snapshot.rememberPassword = m_settings.rememberPassword;
        if (m_settings.lastExportMs)
            snapshot.exportLastAt = QDateTime::fromMSecsSinceEpoch(*m_settings.lastExportMs);

        BackupWriteRequest request;
        request.payload.rows = std::move(rows.clientes);
        request.payload.yearRows = std::move(rows.yearRows);
        // The page snapshot goes into the payload as JSON through toPageJson.
        request.payload.settings = snapshot.toPageJson();
        request.payload.ownerEmail = backend.currentUserEmail();
        request.payload.selectedYears = years;
        request.payload.since = since;
        request.payload.incremental = incremental;
        request.payload.exportedAt = now;
        // The write is told to skip when an incremental payload has no clients.
        request.skipWhenNoClients = incremental;
        // The payload is built once ahead of the write so an incremental run with no changed
        // clients stops here, before a folder or file dialog is shown.
        if (incremental && jsonMember(buildClientesBackupPayload(request.payload), "clientes").empty()) {
            setStatus(t(u"Sem alterações desde o último backup. Nada a exportar."_s,
                        u"No changes since last backup. Nothing to export."_s));
            co_return;
        }

        // A folder that cannot be prepared makes the export fail with the reason given by
        // ensurePrivateFolder.
        if (const QString why = ensurePrivateFolder(folder); !why.isEmpty())
            throw std::runtime_error(toStd(why));
        // The default file name comes from the user folder name, the day and the mode;
        // fileInsideFolder yields nothing when the name does not resolve to a file in the folder.
        const auto defaultTarget = fileInsideFolder(folder, manualBackupFileName(name, now.date(), incremental));
        if (!defaultTarget)
            throw std::runtime_error("invalid file name");
        QString target = *defaultTarget;
        // Save-as opens the dialog in the user folder with the default name filled in.
        if (askWhere) {
            const auto chosen = co_await m_ctx.desktop->saveFileDialog(this, QFileInfo(target).fileName(), folder,
                                                                        kBackupSaveFilter);
            if (!self)
                co_return;
            if (chosen && !chosen->trimmed().isEmpty()) {
                // Only a path inside the user folder is accepted; any other choice keeps the
                // default target and the toast says where the file goes.
                if (isInsideFolder(folder, chosen->trimmed())) {
                    target = chosen->trimmed();
                } else {
                    // A cancelled dialog falls through with the default target, so save-as still
                    // writes the backup.
                    toast(t(u"Por segurança, o backup é guardado na pasta do utilizador: "_s,
                            u"For safety, the backup is saved in the user folder: "_s)
                          + QDir::toNativeSeparators(folder));
                }
            }
        }

        // The password is looked for in order: the remembered one, then the one entered during
        // this visit, then a prompt.
        if (m_settings.encryptEnabled) {
            std::optional<QString> password = co_await rememberedPassword();
            if (!self)
                co_return;
            // m_visitPassword is empty until setPassword or an earlier prompt filled it.
            if (!password && !m_visitPassword.isEmpty())
                password = m_visitPassword;
            // Cancelling the prompt aborts the export through the catch below.
            if (!password) {
                password = co_await askBackupPassword(this, lang, theme(), t(u"Encriptação"_s, u"Encryption"_s),
                                                      t(u"Define a password para proteger o backup."_s,
                                                        u"Set a password to protect this backup."_s));
                if (!self)
                    co_return;
                if (!password)
                    throw std::runtime_error(toStd(t(u"Password não definida. Backup cancelado."_s,
                                                     u"Password not set. Backup cancelled."_s)));
                // A password typed here is kept for the rest of the visit, so the next export does
                // not ask again.
                m_visitPassword = *password;
            }
            // With encryption off request.password stays unset, so the file is written without a
            // password.
            request.password = password;
        }
        request.path = target;
        // The write runs off the UI thread; the page is checked again when it resumes.
        const BackupWriteResult written = co_await writeBackupInBackground(std::move(request));
        if (!self)
            co_return;
        if (!written.ok())
            throw std::runtime_error(toStd(written.error));
        // The write can succeed yet write nothing, when skipWhenNoClients applies, and that is
        // reported as no changes.
        if (!written.written) {
            setStatus(t(u"Sem alterações desde o último backup. Nada a exportar."_s,
                        u"No changes since last backup. Nothing to export."_s));
            co_return;
        }
        // The history is refreshed from the folder so the new file appears.
        refreshHistory();
        // The time recorded is the one taken before the rows were fetched, and only a file
        // actually written advances it; the next incremental export starts from it.
        m_settings.lastExportMs = now.toMSecsSinceEpoch();
        m_settings.lastExportMode = incremental ? u"incremental"_s : u"full"_s;
        saveSettings();
        showSettings();
        // The success message includes the full native path of the written file.
        setStatus(t(u"Backup criado com sucesso:\n"_s, u"Backup created successfully:\n"_s) + QDir::toNativeSeparators(target));
    } catch (const std::exception &e) {
        // Every failure above lands here, including a cancelled password prompt and a failed
        // write, and is shown as a status text.
        if (self)
            setStatus(t(u"Falhou o backup: "_s, u"Backup failed: "_s) + errorText(e));
    }
}

QCoro::Task<> BackupsPage::runBackupNow()
{
    // A second request while an auto backup runs is ignored; it has its own flag, so it can run
    // alongside an export.
    if (m_runningNow)
        co_return;
    QPointer<BackupsPage> self(this);
    // Clears m_runningNow and updates the buttons however the coroutine ends.
    BusyFlag busy(m_runningNow, this, [this] { setBusyState(); });
    const AppLang lang = this->lang();
    const auto t = [lang](const QString &pt, const QString &en) { return lumedra::_t(lang, pt, en); };
    setStatus(t(u"A executar backup automático..."_s, u"Running auto backup..."_s));
    setProgress(0, 0);
    try {
        Backend &backend = *m_ctx.backend;
        if (backend.currentUserId().isEmpty())
            throw std::runtime_error(toStd(t(u"Sessão inválida. Faz login novamente."_s, u"Invalid session. Please login again."_s)));
        const QDateTime now = m_ctx.now();
        const QString folder = userFolder();
        // The folder is prepared before anything else, so a folder problem fails before a password
        // is asked.
        if (const QString why = ensurePrivateFolder(folder); !why.isEmpty())
            throw std::runtime_error(toStd(why));
        // Auto backups get a file name from the user folder name and the full time, separate from
        // the manual export names.
        const auto target = fileInsideFolder(folder, autoBackupFileName(userFolderName(), now));
        if (!target)
            throw std::runtime_error("invalid file name");
        std::optional<QString> password;
        // Unlike an export, this run looks only at the remembered password before prompting; a
        // password typed at the prompt is then kept for the visit.
        if (m_settings.encryptEnabled) {
            password = co_await rememberedPassword();
            if (!self)
                co_return;
            if (!password) {
                password = co_await askBackupPassword(this, lang, theme(), t(u"Encriptação"_s, u"Encryption"_s),
                                                      t(u"Introduz a password para encriptar."_s, u"Enter password to encrypt."_s));
                if (!self)
                    co_return;
                if (!password)
                    throw std::runtime_error(toStd(t(u"Password em falta."_s, u"Missing password."_s)));
                m_visitPassword = *password;
            }
        }
        // No since is passed, so an auto backup always holds all rows, and no years are set on its
        // payload.
        BackupRows rows = co_await selectBackupRows(backend);
        if (!self)
            co_return;
        BackupSettingsSnapshot snapshot;
        snapshot.backupFolder = effectiveBaseFolder(m_settings, m_ctx.environment);
        snapshot.userEmail = backend.currentUserEmail();
        snapshot.userFolder = userFolderName();
        snapshot.autoWeekly = m_settings.autoWeekly;
        snapshot.autoCleanup = m_settings.autoCleanup;
        snapshot.keepLastN = m_settings.keepLastN;
        snapshot.encryptEnabled = m_settings.encryptEnabled;
        snapshot.rememberPassword = m_settings.rememberPassword;
        BackupWriteRequest request;
        request.payload.rows = std::move(rows.clientes);
        request.payload.yearRows = std::move(rows.yearRows);
        // The settings go in through toAutoJson instead of the page form.
        request.payload.settings = snapshot.toAutoJson();
        request.payload.ownerEmail = backend.currentUserEmail();
        request.payload.exportedAt = now;
        request.path = *target;
        request.password = password;
        // On success lastAutoMs is recorded, which the "Last:" label shows.
        const BackupWriteResult written = co_await writeBackupInBackground(std::move(request));
        if (!self)
            co_return;
        if (!written.ok())
            throw std::runtime_error(toStd(written.error));
        // Only a successful write advances the recorded time of the last auto backup.
        m_settings.lastAutoMs = now.toMSecsSinceEpoch();
        saveSettings();
        showSettings();
        setStatus(t(u"Backup automático criado:\n"_s, u"Auto backup created:\n"_s) + QDir::toNativeSeparators(*target));
        // The history is refreshed last, after the status text, so the new file is listed.
        refreshHistory();
    } catch (const std::exception &e) {
        if (self)
            setStatus(t(u"Falhou o backup automático: "_s, u"Auto backup failed: "_s) + errorText(e));
    }
}

// ---- restore -------------------------------------------------------------------------------

QCoro::Task<> BackupsPage::importBackup(std::optional<QString> path)
{
    // Only one import at a time; a request from the history during an import is dropped.
    if (m_importing)
        co_return;
    QPointer<BackupsPage> self(this);
    const AppLang lang = this->lang();
    const auto t = [lang](const QString &pt, const QString &en) { return lumedra::_t(lang, pt, en); };
    // Without a path the user picks a file starting in the user folder; this happens before the
    // busy flag is raised, so a cancelled dialog never shows a busy state.
    if (!path) {
        path = co_await m_ctx.desktop->openFileDialog(this, userFolder(), kBackupOpenFilter);
        if (!self)
            co_return;
        if (!path || path->trimmed().isEmpty()) {
            setStatus(t(u"Importação cancelada."_s, u"Import cancelled."_s));
            co_return;
        }
    }
    // From here on the flag clears itself whichever way the coroutine leaves.
    BusyFlag busy(m_importing, this, [this] { setBusyState(); });
    setStatus(t(u"A abrir backup..."_s, u"Opening backup..."_s));
    setProgress(0, 0);
    try {
        // The file is opened off the UI thread; the result tells whether it is password protected.
        OpenedBackupFile opened = co_await openBackupInBackground(path->trimmed(), lang);
        if (!self)
            co_return;
        // An unreadable or invalid file ends the import with the error carried by the result.
        if (!opened.ok())
            throw std::runtime_error(toStd(opened.error));
        // Stays empty for an unprotected backup and is passed that way to readBackupInBackground.
        std::optional<QString> password;
        // The visit password is not tried here: the remembered one is, then the user is asked.
        if (opened.isProtected) {
            password = co_await rememberedPassword();
            if (!self)
                co_return;
            if (!password) {
                password = co_await askBackupPassword(this, lang, theme(), t(u"Backup protegido"_s, u"Protected backup"_s),
                                                      t(u"Introduz a password para desencriptar."_s,
                                                        u"Enter the password to decrypt."_s));
                if (!self)
                    co_return;
                if (!password)
                    throw std::runtime_error(toStd(t(u"Password em falta."_s, u"Missing password."_s)));
            }
        }
        // The name is taken before opened is moved into the read.
        const QString fileName = QFileInfo(opened.path).fileName();
        // Decrypts as needed and parses the contents off the UI thread; a wrong password shows up
        // as a failed result.
        BackupContentsResult read = co_await readBackupInBackground(std::move(opened), password, lang);
        if (!self)
            co_return;
        if (!read.ok())
            throw std::runtime_error(toStd(read.error));

        // The facts the confirmation and the settings need; the rows go to the plan.
        RestoreConfirmInfo info;
        info.fileName = fileName;
        info.exportedAt = read.contents.exportedAt;
        info.mode = read.contents.mode;
        info.since = read.contents.since;
        info.years = read.contents.years;
        info.clientesInBackup = int(read.contents.clientes.size());
        info.hasSettings = read.contents.settings.has_value();
        // The settings are copied out because the contents are moved into the plan next.
        const std::optional<Json> backupSettings = read.contents.settings;
        Backend &backend = *m_ctx.backend;
        // The user id is taken now and compared again before writing, so a change of account
        // during the dialogs is caught.
        const QString uid = backend.currentUserId();
        // The plan is limited to the years selected at this moment; changing the chips later does
        // not alter it.
        RestorePlan plan = co_await planRestoreInBackground(std::move(read.contents), uid, selectedYears());
        if (!self)
            co_return;
        QSet<QString> existing;
        // Without a user id the set stays empty and every planned client counts as new.
        if (!uid.isEmpty()) {
            // Fetches only the ids of the clients this user owns, to count how many planned
            // clients would overwrite existing ones.
            const Json ids = co_await backend.from(u"clientes"_s).select(u"id"_s).eq(u"owner_id"_s, toStd(uid)).execute();
            for (const Json &row : ids)
                existing.insert(jsonToText(jsonMember(row, "id")));
        }
        if (!self)
            co_return;
        info.clientesToRestore = plan.clientes;
        info.yearsToRestore = plan.years;
        // The confirmation shows how many planned clients already exist in the account, next to
        // the totals from the plan.
        info.alreadyInAccount = countExistingClientes(plan, existing);
        // The dialog answers two things: whether to import, and whether to restore the backup's
        // settings as well.
        const RestoreConfirmation answer = co_await confirmRestore(this, lang, theme(), info);
        if (!self)
            co_return;
        if (!answer.import) {
            setStatus(t(u"Importação cancelada."_s, u"Import cancelled."_s));
            co_return;
        }
        // Settings are restored only when the user asked and the backup carries them, and before
        // any row is written, so they stick even if the row restore then fails.
        if (answer.restoreSettings && backupSettings) {
            // The callback lets settingsFromBackup check whether a folder from the backup exists
            // on this PC.
            m_settings = settingsFromBackup(m_settings, *backupSettings, info.exportedAt, info.mode, userFolderName(), m_ctx.now(),
                                            [](const QString &f) { return QFileInfo(f).isDir(); });
            saveSettings();
            showSettings();
            refreshHistory();
        }
        // A missing or different user after the dialogs stops the import before anything is
        // written.
        if (backend.currentUserId().isEmpty() || backend.currentUserId() != uid)
            throw std::runtime_error(toStd(t(u"Sessão inválida. Faz login novamente."_s, u"Invalid session. Please login again."_s)));
        // An empty plan is reported as a failure with its own message.
        if (plan.isEmpty())
            throw std::runtime_error(toStd(t(u"Nada para importar."_s, u"Nothing to import."_s)));

        setStatus(t(u"A restaurar..."_s, u"Restoring..."_s));
        // The callback gets its own guarded pointer because it may be called while the page is
        // being destroyed.
        QPointer<BackupsPage> progressTarget(this);
        // The restore reports done and total counts; each call goes through setProgress.
        RestoreProgress progress = [progressTarget](int done, int total) {
            if (progressTarget)
                progressTarget->setProgress(done, total);
        };
        // Writes the planned rows to the backend and returns a report, also when it stops midway.
        const RestoreReport report = co_await restoreBackupRows(backend, std::move(plan), std::move(progress));
        if (!self)
            co_return;
        // Whatever was written is shown, also after a failure midway.
        if (report.rows > 0 && m_reloadClientes)
            co_await m_reloadClientes();
        // The reload may take a while, so the page is checked again before its widgets are
        // touched.
        if (!self)
            co_return;
        refreshHistory();
        // The final status comes from restoreSummary in the captured language.
        setStatus(restoreSummary(report, lang));
    } catch (const std::exception &e) {
        if (self)
            setStatus(t(u"Falhou a importação: "_s, u"Import failed: "_s) + errorText(e));
    }
}

QCoro::Task<> BackupsPage::deleteBackup(QString path)
{
    // Deletion has no busy flag; the guard pointer alone protects each resumption.
    QPointer<BackupsPage> self(this);
    const AppLang lang = this->lang();
    const auto t = [lang](const QString &pt, const QString &en) { return lumedra::_t(lang, pt, en); };
    // Only the file name appears in the confirmation, not the full path.
    const QString fileName = QFileInfo(path).fileName();
    ConfirmRequest ask;
    ask.title = t(u"Eliminar backup"_s, u"Delete backup"_s);
    ask.text = t(u"Tens a certeza que queres eliminar este ficheiro?"_s, u"Are you sure you want to delete this file?"_s)
               + u'\n' + fileName;
    ask.cancelText = t(u"Cancelar"_s, u"Cancel"_s);
    ask.confirmText = t(u"Eliminar"_s, u"Delete"_s);
    // Marks the confirm button as destructive for the dialog.
    ask.destructive = true;
    // The first confirmation; declining or closing ends the deletion with nothing changed.
    const bool go = co_await m_ctx.desktop->confirm(this, ask);
    if (!self || !go)
        co_return;
    // The prompt names the account when an email is known, otherwise it asks for the account
    // password in general.
    const QString email = m_ctx.backend->currentUserEmail().trimmed();
    // Named: GCC 12 destroys a conditional's temporaries twice inside a co_await expression.
    const QString en = email.isEmpty() ? u"To delete backups, confirm your account password."_s
                                       : u"To delete backups, confirm the password for: "_s + email;
    const QString pt = email.isEmpty() ? u"Para eliminar backups, confirma a password da tua conta."_s
                                       : u"Para eliminar backups, confirma a password da conta: "_s + email;
    // The second confirmation asks for the account password; the flag chooses the Portuguese text
    // when the page is in Portuguese.
    const bool confirmed =
        co_await requirePasswordConfirmation(this, *m_ctx.backend, *m_ctx.desktop, lang == AppLang::pt, en, pt, theme());
    if (!self || !confirmed)
        co_return;
    // Only a backup of the history is ever deleted here, whatever the path names.
    const bool listed = std::any_of(m_history->entries().cbegin(), m_history->entries().cend(),
                                    [&path](const BackupFileEntry &e) { return e.path == path; });
    // The path must equal an entry of the displayed history exactly; any other path is refused and
    // the toast names only the file.
    QFile file(path);
    // A listed file that no longer exists counts as deleted; only a failed remove of an existing
    // file is reported, with the error from QFile.
    if (!listed || (file.exists() && !file.remove())) {
        // The history is listed again even on failure, so a stale row for a file that is already
        // gone disappears.
        toast(t(u"Não foi possível eliminar: "_s, u"Could not delete: "_s) + (listed ? file.errorString() : fileName));
        refreshHistory();
        co_return;
    }
    // After a deletion the history shows the folder as it now is.
    refreshHistory();
    toast(t(u"Backup eliminado."_s, u"Backup deleted."_s));
}

// ---- texts ---------------------------------------------------------------------------------

void BackupsPage::retranslate()
{
    // The title is the same word in both languages.
    m_title->setText(u"Backups"_s);
    m_intro->setText(_t(u"Exporta/Importa os teus clientes da base de dados. Podes limitar por anos (campo \"anos\" do cliente)."_s,
                        u"Export/Import your clients from the database. You can limit by years (client \"anos\" field)."_s));
    m_settingsCard->setTitle(_t(u"Definições"_s, u"Settings"_s));
    m_chooseFolder->setText(_t(u"Escolher pasta"_s, u"Choose folder"_s));
    m_openFolder->setText(_t(u"Abrir pasta"_s, u"Open folder"_s));
    m_autoWeekly->setText(_t(u"Backup automático semanal"_s, u"Weekly automatic backup"_s));
    m_runNow->setIdleText(_t(u"Executar agora"_s, u"Run now"_s));
    m_encrypt->setText(_t(u"Encriptação com password"_s, u"Password encryption"_s));
    m_remember->setText(_t(u"Guardar password neste PC"_s, u"Remember password on this PC"_s));
    m_rememberNote->setText(_t(u"Só recomendado em PC pessoal. Necessário para backups automáticos com encriptação."_s,
                               u"Only on personal PC. Required for encrypted auto backups."_s));
    m_cleanup->setText(_t(u"Limpeza automática"_s, u"Automatic cleanup"_s));
    m_cleanupNote->setText(_t(u"Mantém apenas os últimos backups na pasta (recomendado)."_s,
                              u"Keeps only the most recent backups in the folder (recommended)."_s));
    m_keepLabel->setText(_t(u"Manter últimos backups"_s, u"Keep last backups"_s));
    m_setPassword->setText(_t(u"Definir/alterar password"_s, u"Set/change password"_s));
    m_removePassword->setText(_t(u"Remover password guardada"_s, u"Remove saved password"_s));
    m_yearsCard->setTitle(_t(u"Selecionar anos para Backup/Restore"_s, u"Select years for Backup/Restore"_s));
    m_selectAll->setText(_t(u"Selecionar todos"_s, u"Select all"_s));
    m_clearYears->setText(_t(u"Limpar"_s, u"Clear"_s));
    m_exportCard->setTitle(_t(u"Exportar"_s, u"Export"_s));
    m_exportText->setText(_t(u"Cria um ficheiro .lumedra.json com os clientes e os respetivos anos selecionados."_s,
                             u"Creates a .lumedra.json file with your clients and the selected years."_s));
    m_incremental->setText(_t(u"Só alterações (incremental)"_s, u"Only changes (incremental)"_s));
    m_create->setIdleText(_t(u"Criar backup"_s, u"Create backup"_s));
    m_saveAs->setIdleText(_t(u"Guardar como..."_s, u"Save as..."_s));
    m_importCard->setTitle(_t(u"Importar"_s, u"Import"_s));
    m_importText->setText(_t(u"Carrega um backup e restaura/atualiza os clientes na tua conta (upsert por ID)."_s,
                             u"Load a backup and restore/update clients into your account (upsert by ID)."_s));
    m_import->setIdleText(_t(u"Importar backup"_s, u"Import backup"_s));
    m_historyCard->setTitle(_t(u"Histórico de backups"_s, u"Backup history"_s));
    m_refresh->setToolTip(_t(u"Atualizar"_s, u"Refresh"_s));
    // The history list rebuilds its own texts for the new language.
    m_history->setLang(lang());
    // Only the texts: a number typed in the keep field and not yet submitted stays.
    showNotes();
}

void BackupsPage::themeChanged()
{
    // The refresh icon uses the onSurfaceVariant color and the folder icon the
    // onSecondaryContainer color of the current theme, so both follow a theme change.
    const QColor icon = theme()->color(ColorRole::onSurfaceVariant);
    m_refresh->setIcon(themedIcon(IconName::update, icon));
    m_chooseFolder->setIcon(themedIcon(IconName::folder, theme()->color(ColorRole::onSecondaryContainer)));
    // The list is handed back its own entries so its rows are rebuilt with the new theme colors.
    m_history->setEntries(m_history->entries());
    update();
}

} // namespace lumedra
