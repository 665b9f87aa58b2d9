// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/desktop/desktop_services_qt.h"

#include "ui/kit/button_variant.h"
#include "ui/kit/dialog_await.h"
#include "ui/desktop/desktop_services_system.h"
#include "core/files/folder_rules.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// A print system that never answers must not keep the page busy for good.
constexpr std::chrono::minutes kPrintTimeout{1};

// Returns the text with outer whitespace removed, or no value when nothing is left. For example, "
// /tmp/a.pdf " gives "/tmp/a.pdf" and "   " gives nothing, so an accepted dialog with a blank
// selection counts as cancelled.
std::optional<QString> trimmedOrNone(const QString &s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

// A null platform falls back to the real system. The environment is captured once here and
// replaced only through setEnvironment. Filtering the whole application lets eventFilter see the
// Show event of every window.
DesktopServicesQt::DesktopServicesQt(std::function<QString()> currentUserEmail,
                                     std::unique_ptr<DesktopServicesPlatform> platform, QObject *parent)
    : QObject(parent)
    , m_currentUserEmail(std::move(currentUserEmail))
    , m_platform(platform ? std::move(platform) : std::make_unique<DesktopServicesSystem>())
    , m_env(QProcessEnvironment::systemEnvironment())
{
    // Pending notices appear as soon as a window is shown.
    qApp->installEventFilter(this);
}

DesktopServicesQt::~DesktopServicesQt()
{
    // During application teardown the instance may already be gone, so the filter is removed only
    // while it still exists.
    if (qApp)
        qApp->removeEventFilter(this);
}

// ---- pickers -------------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> DesktopServicesQt::runFileDialog(QFileDialog *dialog)
{
    // The dialog can be destroyed while it is being awaited, for example with its parent. In that
    // case the guard is null and the result is no value, without touching the dialog.
    QPointer<QFileDialog> guard(dialog);
    // The dialog must outlive its closing so selectedFiles can still be read. It is freed with
    // deleteLater further down.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowModality(Qt::WindowModal);
    const int result = co_await openAndAwait(dialog);
    if (!guard)
        co_return std::nullopt;
    std::optional<QString> chosen;
    if (result == QDialog::Accepted)
        chosen = trimmedOrNone(guard->selectedFiles().value(0));
    guard->deleteLater();
    co_return chosen;
}

QCoro::Task<std::optional<QString>> DesktopServicesQt::openFileDialog(QWidget *parent, QString initialFolder,
                                                                       QString filter)
{
    // The dialog is handed to runFileDialog, which deletes it. ExistingFile accepts only a file
    // that already exists.
    auto *dialog = new QFileDialog(parent, QString(), initialFolder, filter);
    dialog->setObjectName(u"openFileDialog"_s);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    co_return co_await runFileDialog(dialog);
}

QCoro::Task<std::optional<QString>> DesktopServicesQt::saveFileDialog(QWidget *parent, QString suggestedName,
                                                                       QString initialFolder, QString filter)
{
    auto *dialog = new QFileDialog(parent, QString(), initialFolder, filter);
    dialog->setObjectName(u"saveFileDialog"_s);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Clearing this option makes the dialog ask before an existing file is overwritten.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    // Without a suggestion, the dialog's name field keeps its own default.
    if (!suggestedName.isEmpty())
        dialog->selectFile(suggestedName);
    co_return co_await runFileDialog(dialog);
}

QCoro::Task<std::optional<QString>> DesktopServicesQt::pickFolderDialog(QWidget *parent, QString currentFolder)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setObjectName(u"pickFolderDialog"_s);
    // The picker's description stays Portuguese in both languages.
    dialog->setWindowTitle(u"Escolhe a pasta para guardar backups do Lumedra"_s);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    // A blank or whitespace-only folder keeps the dialog's default directory. Any other value is
    // passed untrimmed.
    if (!currentFolder.trimmed().isEmpty())
        dialog->setDirectory(currentFolder);
    co_return co_await runFileDialog(dialog);
}

// ---- open, show, print ---------------------------------------------------------------------

QUrl DesktopServicesQt::urlForPathOrLink(const QString &pathOrLink)
{
    const QString text = pathOrLink.trimmed();
    const QUrl asUrl(text, QUrl::StrictMode);
    const QString scheme = asUrl.scheme().toLower();
    // A one-letter scheme is a drive letter (C:\...), not a link.
    if (asUrl.isValid() && (scheme == u"mailto"_s || scheme == u"http"_s || scheme == u"https"_s))
        return asUrl;
    if (scheme == u"file"_s && asUrl.isLocalFile())
        return asUrl;
    // Relative paths are resolved against the process's current directory.
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

QCoro::Task<> DesktopServicesQt::openFolderSelect(QString file)
{
    // A relative path is resolved against the working directory before it goes to the file
    // manager.
    const QString absolute = QFileInfo(file).absoluteFilePath();
#ifdef Q_OS_WIN
    // "/select," and the path as separate arguments: nothing of the path reaches a shell.
    QStringList arguments{u"/select,"_s, QDir::toNativeSeparators(absolute)};
    // The one-minute print time-out also bounds this call. Only a failure to start raises an
    // error; the exit code is not checked.
    const ProcessResult r = co_await m_platform->runProcess(u"explorer.exe"_s, std::move(arguments), kPrintTimeout);
    if (!r.started)
        throw DesktopServicesError("explorer.exe could not be started");
#else
    // FileManager1 ShowItems is tried first. When it is false, the containing folder is opened
    // without a selection.
    if (co_await m_platform->showItemInFileManager(absolute))
        co_return;
    // No file manager speaks ShowItems: open the folder that holds the file.
    if (!m_platform->openUrl(QUrl::fromLocalFile(QFileInfo(absolute).absolutePath())))
        throw DesktopServicesError("no file manager could show the folder");
#endif
}

QCoro::Task<> DesktopServicesQt::openFolder(QString folder)
{
    // A failure reported by openUrl becomes a DesktopServicesError, which the caller of this task
    // receives.
    if (!m_platform->openUrl(QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath())))
        throw DesktopServicesError("no file manager could open the folder");
    co_return;
}

QCoro::Task<> DesktopServicesQt::openFile(QString pathOrLink)
{
    if (!m_platform->openUrl(urlForPathOrLink(pathOrLink)))
        throw DesktopServicesError("no application could open the file or link");
    co_return;
}

// On Windows, a failed print verb falls through to openFile. Elsewhere, lp's time-out raises an
// error, while a start failure or a non-zero exit falls through. For example, when lp is missing,
// started is false and the file is opened instead. After a time-out, started is true but exitCode
// stays -1, so the timedOut check must come first.
QCoro::Task<> DesktopServicesQt::tryPrintFile(QString file)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
#ifdef Q_OS_WIN
    if (m_platform->shellPrint(absolute))
        co_return;
#else
    // "--" ends lp's options, so a file name starting with "-" is still a file.
    // (The argument list is built outside co_await: GCC 12 miscompiles braced lists there.)
    QStringList arguments{u"--"_s, absolute};
    const ProcessResult r = co_await m_platform->runProcess(u"lp"_s, std::move(arguments), kPrintTimeout);
    if (r.timedOut)
        throw DesktopServicesError("the print system did not take the file within a minute");
    if (r.started && r.exitCode == 0)
        co_return;
#endif
    // Last resort: the default handler opens the file so it can be printed from there. It throws
    // when nothing takes it.
    co_await openFile(absolute);
}

// ---- export folder ---------------------------------------------------------------------------

void DesktopServicesQt::setBackupFolderSetting(std::function<QString()> read)
{
    // Passing an empty function brings back the QSettings lookup, because resolveExportDir tests
    // whether the function is set.
    m_backupFolderSetting = std::move(read);
}

void DesktopServicesQt::setEnvironment(const QProcessEnvironment &env)
{
    m_env = env;
}

QString DesktopServicesQt::resolveExportDir()
{
    // The base folder comes from the injected reader, or else from the "backup_folder" key of a
    // default QSettings. A missing email callback gives an empty email. A failed resolution is
    // thrown with its own error text.
    QString chosenBase;
    if (m_backupFolderSetting)
        chosenBase = m_backupFolderSetting();
    else
        chosenBase = QSettings().value(u"backup_folder"_s).toString();
    const QString email = m_currentUserEmail ? m_currentUserEmail() : QString();
    const PathResult result = lumedra::resolveExportDir(chosenBase, sanitizeEmailForWindowsName(email), m_env);
    if (!result.ok())
        throw DesktopServicesError(result.error.toStdString());
    return result.path;
}

// ---- notices and confirmations ---------------------------------------------------------------

void DesktopServicesQt::toast(QWidget *screen, const QString &text, const MessageOptions &options)
{
    // Passed straight on, with no fallback window and no queueing, unlike notice.
    MessageBar::showToast(screen, text, options);
}

// The target is the given screen when it is visible, otherwise the active window. When there is
// neither, or the bar refuses the notice, it waits in m_pending.
void DesktopServicesQt::notice(QWidget *screen, const QString &text, const MessageOptions &options)
{
    QWidget *target = screen;
    if (!target || !target->isVisible())
        target = QApplication::activeWindow();
    if (target && MessageBar::enqueue(target, text, options))
        return;
    m_pending.append({text, options});
}

void DesktopServicesQt::flushPendingNotices(QWidget *window)
{
    // Stops at the first refusal. The remaining notices keep their order and wait for the next
    // Show of a main window. The front is copied before enqueueing because removeFirst follows.
    while (!m_pending.isEmpty()) {
        const PendingNotice next = m_pending.front();
        if (!MessageBar::enqueue(window, next.text, next.options))
            return;
        m_pending.removeFirst();
    }
}

bool DesktopServicesQt::eventFilter(QObject *watched, QEvent *event)
{
    // The pending check comes first, so with no notices waiting this filter does no further work
    // per event.
    if (!m_pending.isEmpty() && event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Dialogs come and go; a notice belongs to a main window.
        if (widget->isWindow() && !qobject_cast<QDialog *>(widget) && widget->windowType() == Qt::Window)
            flushPendingNotices(widget);
    }
    // The base result is returned, so the Show event is never consumed here.
    return QObject::eventFilter(watched, event);
}

// Builds a modal confirmation. The request title is used both as the window title and as a styled
// label. The result is true only for Accepted, so closing the window counts as no.
QCoro::Task<bool> DesktopServicesQt::confirm(QWidget *parent, ConfirmRequest request)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"confirmDialog"_s);
    dialog->setWindowTitle(request.title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumWidth(380);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    auto *title = new QLabel(request.title, dialog);
    title->setObjectName(u"confirmTitle"_s);
    title->setProperty("role", u"dialogTitle"_s);
    auto *text = new QLabel(request.text, dialog);
    text->setObjectName(u"confirmText"_s);
    // Plain text, so characters such as "<" in the request text are not read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(request.cancelText, dialog);
    cancel->setObjectName(u"confirmCancelButton"_s);
    setButtonVariant(cancel, ButtonVariant::text);
    auto *accept = new QPushButton(request.confirmText, dialog);
    accept->setObjectName(u"confirmAcceptButton"_s);
    // A destructive request gets the danger look, otherwise the filled one.
    setButtonVariant(accept, request.destructive ? ButtonVariant::danger : ButtonVariant::filled);
    // The affirmative answer needs a deliberate press: Return on its own does not confirm.
    cancel->setAutoDefault(false);
    accept->setAutoDefault(false);
    cancel->setDefault(false);
    accept->setDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(accept);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(accept, &QPushButton::clicked, dialog, &QDialog::accept);
    cancel->setFocus();

    // The dialog may be destroyed while open. It is freed only if it still exists, and a
    // non-Accepted result gives false.
    QPointer<QDialog> guard(dialog);
    const int result = co_await openAndAwait(dialog);
    if (guard)
        guard->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace lumedra
