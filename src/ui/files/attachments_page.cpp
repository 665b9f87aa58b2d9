// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/files/attachments_page.h"

#include "core/files/attachment_paths.h"
#include "core/files/backup_files.h"
#include "core/files/backup_settings.h"
#include "storage/backend.h"
#include "storage/files/auto_backup.h"
#include "ui/desktop/desktop_services.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/icons.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/theme.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Maps an attachment kind to its list icon. `other`, and any value the switch does not name, falls
// through to the generic file icon.
IconName kindIcon(AttachmentKind kind)
{
    switch (kind) {
    case AttachmentKind::pdf: return IconName::tileReport;
    case AttachmentKind::table: return IconName::tileStatements;
    case AttachmentKind::image: return IconName::tileOverview;
    case AttachmentKind::text: return IconName::edit;
    case AttachmentKind::other: break;
    }
    return IconName::file;
}

} // namespace

// Builds the bar, the progress and error lines and the body. retranslate() then sets every text,
// and refresh() starts the first load. The client is looked up by id in the shell's list each time
// it is needed, so the title follows that list at the next retranslate.
AttachmentsPage::AttachmentsPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int year, AppLang lang,
                                 std::function<void()> onBack, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_year(year)
{
    setObjectName(u"attachmentsPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);

    m_bar = new TopBar(theme(), this);
    m_bar->setBackVisible(true);
    // The callback is copied into the lambda and checked on each click, so an empty std::function
    // gives a back button that does nothing.
    connect(m_bar, &TopBar::backRequested, this, [onBack] {
        if (onBack)
            onBack();
    });
    // Both icon actions get no text here. Their tooltips come from retranslate(), which runs at
    // the end of the constructor.
    m_refresh = m_bar->addIconAction(IconName::update, QString(), u"attachmentsRefreshButton"_s);
    m_openFolder = m_bar->addIconAction(IconName::folder, QString(), u"attachmentsOpenFolderButton"_s);
    const PageFrame frame = addBarAndScroll(this, m_bar);
    auto *layout = new QVBoxLayout(frame.canvas);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(12);

    m_progress = new QProgressBar(frame.canvas);
    m_progress->setObjectName(u"attachmentsProgress"_s);
    // A range of 0..0 puts the bar in its busy, indeterminate mode, since the load reports no
    // amount of progress.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    m_errorLabel = new QLabel(frame.canvas);
    m_errorLabel->setObjectName(u"attachmentsError"_s);
    m_errorLabel->setProperty("role", u"error"_s);
    m_errorLabel->setWordWrap(true);
    // Plain text, so exception messages and paths shown here are never read as rich-text markup.
    m_errorLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_progress);
    layout->addWidget(m_errorLabel);

    m_body = new QWidget(frame.canvas);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    m_folderLabel = new QLabel(m_body);
    m_folderLabel->setObjectName(u"attachmentsFolderLabel"_s);
    m_folderLabel->setWordWrap(true);
    m_folderLabel->setTextFormat(Qt::PlainText);
    // Caps the folder line at two text lines plus a little padding. A long path wraps once and is
    // then clipped instead of pushing the list down.
    m_folderLabel->setMaximumHeight(m_folderLabel->fontMetrics().lineSpacing() * 2 + 4);
    m_copy = new QPushButton(m_body);
    m_copy->setObjectName(u"copyFolderButton"_s);
    setButtonVariant(m_copy, ButtonVariant::text);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folderLabel, 1);
    folderRow->addWidget(m_copy);
    body->addLayout(folderRow);
    auto *divider = new QFrame(m_body);
    divider->setFrameShape(QFrame::HLine);
    body->addWidget(divider);
    m_empty = new QLabel(m_body);
    m_empty->setObjectName(u"attachmentsEmptyLabel"_s);
    m_empty->setProperty("role", u"muted"_s);
    m_empty->setWordWrap(true);
    body->addWidget(m_empty);
    auto *listHost = new QWidget(m_body);
    // m_list holds only the entry cards. rebuildList() empties and refills it, so nothing else
    // belongs in this layout.
    m_list = new QVBoxLayout(listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    body->addWidget(listHost);
    layout->addWidget(m_body);
    layout->addStretch(1);

    connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    connect(m_openFolder, &QToolButton::clicked, this, &AttachmentsPage::openFolder);
    connect(m_copy, &QPushButton::clicked, this, &AttachmentsPage::copyFolderPath);

    // retranslate() already calls rebuildList(), which shows the busy bar because m_loading starts
    // true. The task refresh() returns is not awaited here, so its results arrive later through
    // rebuildList() and refreshed().
    retranslate();
    refresh();
}

void AttachmentsPage::toast(const QString &text)
{
    m_ctx.desktop->toast(this, text);
}

QCoro::Task<> AttachmentsPage::refresh()
{
    // The guard and the generation counter make a stale load harmless. If the page is destroyed
    // during an await, or a newer refresh() has started (e.g. m_generation is 3 while this call
    // holds 2), the result is dropped without touching members.
    QPointer<AttachmentsPage> self(this);
    const int generation = ++m_generation;
    // Shows the busy state at once. rebuildList() clears the old cards and hides the body until
    // the load ends.
    m_loading = true;
    m_error.clear();
    rebuildList();
    const Cliente *c = cliente();
    try {
        // The folder is resolved from the signed-in user's email, the backup-folder setting in the
        // local settings file, and the environment. Any failure here, including a resolver error
        // turned into an exception below, lands in the outer catch and shows as the page error.
        AttachmentContext where;
        where.userEmail = m_ctx.backend->currentUserEmail();
        where.backupFolderSetting = openLocalSettings(m_ctx.settingsFile)->value(BackupKeys::folder).toString();
        where.env = m_ctx.environment;
        // The client's name goes in when the client is still in the shell's list; otherwise an
        // empty name is passed.
        const PathResult dir = AttachmentPaths::resolveClientAnoDir(where, m_year, m_clienteId, c ? c->nome : QString());
        if (!dir.ok())
            throw std::runtime_error(toStd(dir.error));
        m_folder = dir.path;
        QList<AttachmentFile> files = listAttachmentFiles(dir.path);
        Json rows = Json::array();
        const QString uid = m_ctx.backend->currentUserId();
        // With no signed-in user id the query is skipped and rows stays an empty array, so only
        // the folder's files are listed.
        if (!uid.isEmpty()) {
            try {
                // Fetches the rows filed for this owner, client and year. A failed query is
                // swallowed and leaves rows empty, so a database problem never hides the local
                // files.
                rows = co_await m_ctx.backend->from(u"cliente_anexos"_s)
                           .select(u"id,title,size,bytes_base64,created_at"_s)
                           .eq(u"owner_id"_s, toStd(uid))
                           .eq(u"cliente_id"_s, toStd(m_clienteId))
                           .eq(u"ano"_s, m_year)
                           .execute();
            } catch (const std::exception &) {
                // The folder is the list; without the rows only the missing ones go unseen.
            }
        }
        // Checked after the await, so a stale or destroyed page returns before m_files changes.
        if (!self || generation != m_generation)
            co_return;
        // The joined list is what every later action indexes into. Its order fixes the card
        // numbers and the indexes their handlers capture.
        m_files = joinFiledDocuments(std::move(files), rows);
    } catch (const std::exception &e) {
        // The same stale check guards the error path, so an old failure never overwrites a newer
        // load's state.
        if (!self || generation != m_generation)
            co_return;
        // The message is the localized prefix, a newline and the exception text. The list is
        // cleared so nothing stale remains behind the error.
        m_error = _t(u"Erro a carregar anexos:"_s, u"Error loading attachments:"_s) + u'\n' + QString::fromUtf8(e.what());
        m_files.clear();
    }
    // Reached after success or a handled failure, never by a stale or destroyed load. So
    // refreshed() fires once for each load that finishes as the latest.
    m_loading = false;
    rebuildList();
    Q_EMIT refreshed();
}

void AttachmentsPage::rebuildList()
{
    // Three states drive visibility. Loading shows only the bar; an error shows only the error
    // label; otherwise the body shows, with the folder line, the empty note when there are no
    // files, and one card per file.
    m_progress->setVisible(m_loading);
    m_errorLabel->setVisible(!m_error.isEmpty());
    m_errorLabel->setText(m_error);
    m_body->setVisible(!m_loading && m_error.isEmpty());
    m_folderLabel->setText(_t(u"Pasta: "_s, u"Folder: "_s) + m_folder);
    m_empty->setVisible(m_files.isEmpty());
    // The old cards are taken out before anything is rebuilt. While loading it stops right after,
    // so cards carrying old indexes never stay on screen.
    takeOutWidgetsLater(m_list);
    if (m_loading)
        return;
    const QColor primary = theme()->color(ColorRole::primary);
    const QColor muted = theme()->color(ColorRole::onSurfaceVariant);
    const QColor error = theme()->color(ColorRole::error);
    // The icon size is multiplied by the device pixel ratio; at ratio 2 the pixmap asked for is
    // 52x52.
    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < m_files.size(); ++i) {
        const AttachmentFile &f = m_files[i];
        // Each card is numbered by its index in m_files, and every handler captures that index,
        // not the file. runAction() checks the index again against the current list.
        auto *card = new Card(m_list->parentWidget());
        card->setObjectName(u"attachmentEntry_%1"_s.arg(i));
        card->setClickable(true);
        card->setAccessibleName(f.name);
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *icon = new QLabel(card);
        // A missing file shows a warning icon in the error colour. A present one shows the icon
        // for its kind, judged from its name, in the primary colour.
        icon->setPixmap(themedIcon(f.missing ? IconName::warning : kindIcon(attachmentKind(f.name)), f.missing ? error : primary)
                            .pixmap(QSize(26, 26) * dpr));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new QLabel(f.name, card);
        name->setObjectName(u"attachmentName"_s);
        name->setTextFormat(Qt::PlainText);
        QFont nf = name->font();
        nf.setBold(true);
        name->setFont(nf);
        auto *subtitle = new QLabel(attachmentSubtitle(f, lang()), card);
        subtitle->setObjectName(u"attachmentSubtitle"_s);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setProperty("role", f.missing ? u"error"_s : u"muted"_s);
        texts->addWidget(name);
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);

        auto *menu = new QToolButton(card);
        menu->setObjectName(u"attachmentMenu_%1"_s.arg(i));
        menu->setIcon(themedIcon(IconName::moreVert, muted));
        menu->setPopupMode(QToolButton::InstantPopup);
        menu->setProperty("kit", u"overflowMenu"_s);
        menu->setToolTip(_t(u"Opções"_s, u"Options"_s));
        // One table drives the four menu entries, and its order is the menu order.
        const struct {
            AttachmentAction action;
            IconName icon;
            QString text;
            QString objectName;
        } items[] = {
            {AttachmentAction::open, IconName::file, _t(u"Abrir"_s, u"Open"_s), u"attachmentOpenAction"_s},
            {AttachmentAction::print, IconName::print, _t(u"Imprimir"_s, u"Print"_s), u"attachmentPrintAction"_s},
            {AttachmentAction::showInFolder, IconName::folder, _t(u"Mostrar na pasta"_s, u"Show in folder"_s),
             u"attachmentShowAction"_s},
            {AttachmentAction::remove, IconName::trash, _t(u"Apagar"_s, u"Delete"_s), u"attachmentDeleteAction"_s},
        };
        for (const auto &item : items) {
            // Delete is set apart by a separator placed just before it, and its icon uses the
            // error colour.
            if (item.action == AttachmentAction::remove) {
                auto *separator = new QAction(menu);
                separator->setSeparator(true);
                menu->addAction(separator);
            }
            auto *action = new QAction(themedIcon(item.icon, item.action == AttachmentAction::remove ? error : muted),
                                       item.text, menu);
            action->setObjectName(item.objectName);
            const AttachmentAction what = item.action;
            // The action is copied out of the table entry, so the lambda holds a value and not a
            // reference into the array, which ends with this iteration.
            connect(action, &QAction::triggered, this, [this, i, what] { runAction(i, what); });
            menu->addAction(action);
        }
        row->addWidget(menu, 0, Qt::AlignVCenter);
        card->body()->addLayout(row);
        // Clicking the card does the same as the Open entry.
        connect(card, &Card::clicked, this, [this, i] { runAction(i, AttachmentAction::open); });
        m_list->addWidget(card);
        // An explicit show() is needed because the card joins a host that may already be visible.
        card->show();
    }
}

QCoro::Task<> AttachmentsPage::runAction(int index, AttachmentAction action)
{
    // An index from an old card can be out of range once the list has changed; such an index is
    // ignored.
    if (index < 0 || index >= m_files.size())
        co_return;
    // The entry is copied before any await, since a refresh during the await may replace m_files.
    const AttachmentFile file = m_files[index];
    QPointer<AttachmentsPage> self(this);
    DesktopServices &desktop = *m_ctx.desktop;
    // A file counts as present only if it is not marked missing and its path is still a regular
    // file right now. This catches a file deleted since the last refresh.
    const bool present = !file.missing && QFileInfo(file.path).isFile();
    switch (action) {
    case AttachmentAction::open:
    case AttachmentAction::print:
        // Open and print need the file. Without it a toast reports it as not found and nothing is
        // launched.
        if (!present) {
            toast(_t(u"Ficheiro não encontrado."_s, u"File not found."_s));
            co_return;
        }
        try {
            if (action == AttachmentAction::print)
                co_await desktop.tryPrintFile(file.path);
            else
                co_await desktop.openFile(file.path);
        } catch (const std::exception &) {
            // The page may be gone after the await, so the toast is shown only while it still
            // exists.
            if (self)
                toast(_t(u"Não foi possível abrir o ficheiro."_s, u"Could not open file."_s));
        }
        co_return;
    case AttachmentAction::showInFolder:
        // Unlike open and print, a file that is not present is ignored here without a message.
        if (!present)
            co_return;
        try {
            co_await desktop.openFolderSelect(file.path);
        } catch (const std::exception &) {
            // Nothing to show it in; the list itself shows the file.
        }
        co_return;
    case AttachmentAction::remove:
        co_await remove(file);
        co_return;
    }
}

// The entry is taken by value so it stays valid across the awaits below.
QCoro::Task<> AttachmentsPage::remove(AttachmentFile file)
{
    QPointer<AttachmentsPage> self(this);
    // A present file that vanished since the listing is not deleted again: the user is told and
    // the list reloads. Entries already marked missing skip this check, since only their rows
    // remain.
    if (!file.missing && !QFileInfo::exists(file.path)) {
        toast(_t(u"Ficheiro já não existe."_s, u"File no longer exists."_s));
        co_await refresh();
        co_return;
    }
    ConfirmRequest ask;
    ask.title = _t(u"Apagar anexo?"_s, u"Delete attachment?"_s);
    ask.text = _t(u"Esta ação não pode ser anulada."_s, u"This action cannot be undone."_s);
    ask.cancelText = _t(u"Cancelar"_s, u"Cancel"_s);
    ask.confirmText = _t(u"Apagar"_s, u"Delete"_s);
    ask.destructive = true;
    // Waits for the user's answer. A destroyed page or a cancel ends here with nothing removed.
    const bool go = co_await m_ctx.desktop->confirm(this, ask);
    if (!self || !go)
        co_return;
    // Only a file of this client's folder is ever removed, whatever a link made of it meanwhile.
    if (!file.missing && (!isInsideFolder(m_folder, file.path) || !QFile::remove(file.path))) {
        toast(_t(u"Não foi possível apagar."_s, u"Could not delete."_s));
        co_return;
    }
    Backend &backend = *m_ctx.backend;
    const QString uid = backend.currentUserId();
    bool rowsGone = true;
    // Each row recording the file is deleted by id and owner. A failing delete does not stop the
    // others, but it turns the final toast into the failure message.
    for (const qint64 id : std::as_const(file.rowIds)) {
        try {
            co_await backend.from(u"cliente_anexos"_s).remove().eq(u"id"_s, id).eq(u"owner_id"_s, toStd(uid)).execute();
        } catch (const std::exception &) {
            rowsGone = false;
        }
    }
    // The row deletes use only locals, so they all run even if the page is destroyed meanwhile.
    // Only the toast and the reload need the page.
    if (!self)
        co_return;
    toast(rowsGone ? _t(u"Anexo apagado."_s, u"Attachment deleted."_s) : _t(u"Não foi possível apagar."_s, u"Could not delete."_s));
    // Reloads whether or not the rows were removed, so the list shows what is really left.
    co_await refresh();
}

void AttachmentsPage::openFolder()
{
    // The folder is empty until a load resolves it, and then nothing is opened.
    if (m_folder.isEmpty())
        return;
    // The folder is created first so the file manager has something to open, even for a client
    // with no attachments yet.
    QDir().mkpath(m_folder);
    m_ctx.desktop->openFolder(m_folder);
}

void AttachmentsPage::copyFolderPath()
{
    // Copies whatever m_folder holds, even when it is empty, and the toast is shown either way.
    QGuiApplication::clipboard()->setText(m_folder);
    toast(_t(u"Caminho copiado."_s, u"Path copied."_s));
}

void AttachmentsPage::retranslate()
{
    const Cliente *c = cliente();
    // Reads like "Attachments — {name} • {year}". The name part is empty when the client is no
    // longer in the list.
    m_bar->setTitle(_t(u"Anexos"_s, u"Attachments"_s) + u" — "_s + (c ? c->nome : QString()) + u" • "_s
                    + QString::number(m_year));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_refresh->setToolTip(_t(u"Atualizar"_s, u"Refresh"_s));
    m_openFolder->setToolTip(_t(u"Abrir pasta"_s, u"Open folder"_s));
    m_copy->setText(_t(u"Copiar"_s, u"Copy"_s));
    m_empty->setText(_t(u"Ainda não há anexos para este cliente/ano.\n\nDica: os relatórios exportados devem ser guardados nesta pasta para aparecerem aqui."_s,
                        u"No attachments yet for this client/year.\n\nTip: exported reports should be saved into this folder to show here."_s));
    // Rebuilds the cards because their menu texts and tooltips are set only when the cards are
    // built.
    rebuildList();
}

void AttachmentsPage::themeChanged()
{
    // Cards bake the theme's colours into their icons when built, so a theme change rebuilds them.
    rebuildList();
}

} // namespace lumedra
