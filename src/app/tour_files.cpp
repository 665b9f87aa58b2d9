// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Screenshot tour: the backups page with its history, a client's attachments and the account
// area with a legal document. Everything it writes stays in a folder of its own.
#include "app/tour_steps.h"

#include "core/common/app_config.h"
#include "core/files/atomic_write.h"
#include "core/files/attachment_paths.h"
#include "storage/backend.h"
#include "ui/account/client_area_page.h"
#include "ui/files/attachments_page.h"
#include "ui/files/backups_page.h"
#include "ui/shell/app_context.h"
#include "ui/shell/app_shell.h"

#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

namespace {

// One client id names both the attachment folder and the attachments page.
const QString kTourClient = u"1735689600001"_s;

// The window grab is dimmed with black at alpha 110 of 255. The dialog is drawn centred across and
// a quarter of the way down: a 1200×800 window and a 600×400 dialog place it at (300,100).
QImage withDialog(QWidget *window, QWidget *dialog)
{
    QImage base = window->grab().toImage();
    QPainter p(&base);
    p.fillRect(base.rect(), QColor(0, 0, 0, 110));
    const QImage top = dialog->grab().toImage();
    p.drawImage(QPoint((base.width() - top.width()) / 2, (base.height() - top.height()) / 4), top);
    return base;
}

void placeAttachments(AppContext &ctx, Backend &backend, int year)
{
    // The folder is resolved from the signed-in user's email and ctx.environment, which tourFiles
    // has pointed at the temporary profile.
    AttachmentContext where;
    where.userEmail = backend.currentUserEmail();
    where.env = ctx.environment;
    const QString folder = AttachmentPaths::resolveClientAnoDir(where, year, kTourClient, u"Café Aurora Lda."_s).path;
    const QDir dir(folder);
    // Files of fixed, differing sizes give the page varied entries. The subfolder must exist
    // before its file is written into it.
    writeFileAtomically(dir.filePath(u"Balancete_marco.xlsx"_s), QByteArray(18'400, 'x'));
    writeFileAtomically(dir.filePath(u"Extrato_bancario_fevereiro.pdf"_s), QByteArray(240'000, 'p'));
    writeFileAtomically(dir.filePath(u"Notas_reuniao.md"_s), "# Reunião\n");
    ensureFolder(dir.filePath(u"ENI_vs_LDA"_s));
    writeFileAtomically(dir.filePath(u"ENI_vs_LDA/Relatorio_ENI_vs_LDA_2026.pdf"_s), QByteArray(96'000, 'r'));
}

} // namespace

QCoro::Task<> tourFiles(TourContext &tour)
{
    AppContext &ctx = *tour.ctx;
    AppShell &shell = *tour.shell;
    // The tour's own settings and profile folder, given back afterwards.
    auto place = std::make_shared<QTemporaryDir>();
    const QString settingsBefore = ctx.settingsFile;
    const QProcessEnvironment envBefore = ctx.environment;
    // QTemporaryDir deletes its folder on destruction. The shared pointer keeps it alive for as
    // long as the coroutine runs.
    ctx.settingsFile = place->filePath(u"settings.ini"_s);
    // The operator named in the legal documents, as the built-in configuration gives it.
    const AppConfig configBefore = ctx.config;
    const AppConfig builtIn = loadAppConfig(QString(), QProcessEnvironment()).config;
    ctx.config.operatorName = builtIn.operatorName;
    ctx.config.operatorEmail = builtIn.operatorEmail;
    ctx.config.operatorSite = builtIn.operatorSite;
    // The environment is emptied and given only USERPROFILE under the temporary folder.
    // placeAttachments hands this environment to the path resolver.
    ctx.environment = QProcessEnvironment();
    ctx.environment.insert(u"USERPROFILE"_s, place->filePath(u"perfil"_s));
    // The year comes from the context's clock, so the written files and the attachments page use
    // the same year.
    const int year = ctx.now().date().year();

    shell.selectEntry(AppShell::backups);
    co_await tour.settle(300ms);
    // The awaits below can outlast the page. The QPointer becomes null if the page is destroyed,
    // and each use after an await checks it.
    if (QPointer<BackupsPage> page = shell.findChild<BackupsPage *>()) {
        co_await page->runBackupNow();
        if (page)
            co_await page->exportBackup(false);
        co_await tour.settle(300ms);
        tour.shoot(u"backups"_s);
        // The lower half: export, import, the history and the status of the last run.
        if (page) {
            if (auto *scroll = page->findChild<QScrollArea *>(u"backupsScroll"_s))
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            co_await tour.settle(200ms);
            tour.shoot(u"backups_history"_s);
        }
    }

    placeAttachments(ctx, *tour.backend, year);
    // The page is closed only while the QPointer says it still exists.
    QPointer<Page> attachments = new AttachmentsPage(ctx, shell.clientes(), kTourClient, year, shell.lang(), {});
    shell.pushPage(attachments);
    co_await tour.settle(400ms);
    tour.shoot(u"attachments"_s);
    if (attachments)
        shell.closePage(attachments);

    shell.selectEntry(AppShell::account);
    co_await tour.settle(300ms);
    tour.shoot(u"account"_s);
    if (QPointer<ClientAreaPage> account = shell.findChild<ClientAreaPage *>()) {
        account->showDocument(LegalDocument::privacy);
        co_await tour.settle(400ms);
        // The dialog is found by object name. It is composed over the window grab with withDialog
        // and written through tour.save, and is then accepted so it closes.
        if (QDialog *dialog = tour.window->findChild<QDialog *>(u"legalDocumentDialog"_s)) {
            tour.save(withDialog(tour.window, dialog), u"account_privacy"_s);
            dialog->accept();
        }
    }
    shell.selectEntry(AppShell::home);
    co_await tour.settle(200ms);
    // Settings file, environment and configuration are restored only after the last page change,
    // so every shot uses the tour's own values.
    ctx.settingsFile = settingsBefore;
    ctx.environment = envBefore;
    ctx.config = configBefore;
}

} // namespace lumedra
