// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/files/backup_jobs.h"

#include "core/files/atomic_write.h"
#include "core/files/backup_envelope.h"
#include "storage/background_work.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

/// Runs @p work on a worker thread and resumes on the caller's thread when it is done.
QCoro::Task<> offThread(std::function<void()> work)
{
    // The BackgroundWork object sits in this coroutine's frame, so it outlives the work: the
    // coroutine stays suspended at the next line until the worker thread reports done.
    BackgroundWork job;
    job.start(std::move(work));
    // Resumes on the thread that called offThread, so callers can touch their own objects again
    // once the await returns.
    co_await qCoro(&job, &BackgroundWork::done);
    // finish is reached only after done has been received, never while the work may still be
    // running.
    job.finish();
}

// Consumes request.payload: after this call the request keeps only its path, password and flag.
// Returns written false with an empty error when nothing is to be written, and written false with
// an error when encryption or the write fails.
BackupWriteResult buildAndWrite(BackupWriteRequest &request)
{
    BackupWriteResult out;
    Json payload = buildClientesBackupPayload(std::move(request.payload));
    // The client count is taken from the built payload, not the input; for example, a payload
    // whose "clientes" member holds 3 rows gives clientes 3.
    out.clientes = int(jsonMember(payload, "clientes").size());
    // An empty incremental backup is not a failure: ok() stays true and written stays false, so
    // callers must test written to know whether a file exists.
    if (request.skipWhenNoClients && out.clientes == 0)
        return out;
    QByteArray bytes = serializeBackupPayload(payload);
    // With a password, the plaintext bytes are replaced by the sealed envelope; a sealing error
    // returns before anything touches the disk.
    if (request.password) {
        EnvelopeResult sealed = encryptJsonEnvelopeFromPlaintext(*request.password, bytes);
        if (!sealed.ok()) {
            out.error = sealed.error;
            return out;
        }
        bytes = std::move(sealed.bytes);
    }
    if (const QString why = writeFileAtomically(request.path, bytes, FileAccess::ownerOnly); !why.isEmpty()) {
        out.error = why;
        return out;
    }
    out.written = true;
    // The size of what reached the disk, which for an encrypted backup is the envelope and not the
    // plaintext.
    out.bytes = bytes.size();
    return out;
}

OpenedBackupFile openFile(const QString &path, AppLang lang)
{
    OpenedBackupFile out;
    const QString notFound = _t(lang, u"Ficheiro não encontrado."_s, u"File not found."_s);
    const QFileInfo info(path);
    // canonicalFilePath follows links and is empty when the path does not exist, which the next
    // check reports as "not found".
    const QString canonical = info.canonicalFilePath();
    // The real file behind any link: a device or a pipe is not a backup and is never read.
    const QFileInfo real(canonical);
    // A missing file, a dangling link and anything that is not a regular file all get the same
    // "not found" message.
    if (canonical.isEmpty() || !real.isFile()) {
        out.error = notFound;
        return out;
    }
    // The size is checked before opening, so an oversize file is refused with a format error and
    // never read.
    if (real.size() > kMaxBackupFileBytes) {
        out.error = _t(lang, u"Formato inválido de backup."_s, u"Invalid backup format."_s);
        return out;
    }
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = notFound;
        return out;
    }
    // The canonical path is recorded before parsing, so a parse error still reports which file was
    // read.
    out.path = canonical;
    // Reads at most one byte over the limit, so a file that grew after the size check is still
    // read with a bound.
    BackupFileOpen opened = openBackupFile(file.read(kMaxBackupFileBytes + 1), lang);
    if (!opened.ok()) {
        out.error = opened.error;
        return out;
    }
    out.isProtected = opened.isProtected;
    out.root = std::move(opened.root);
    return out;
}

} // namespace

QCoro::Task<BackupWriteResult> writeBackupInBackground(BackupWriteRequest request)
{
    BackupWriteResult result;
    // Named: GCC 12 destroys a temporary's captures twice across a co_await.
    std::function<void()> work = [&result, &request] { result = buildAndWrite(request); };
    // The lambda holds references into this coroutine's frame; they stay valid because the frame
    // is suspended here until the work has finished.
    co_await offThread(std::move(work));
    co_return result;
}

QCoro::Task<OpenedBackupFile> openBackupInBackground(QString path, AppLang lang)
{
    OpenedBackupFile result;
    // path and lang are this coroutine's own parameters, held in its frame while the worker reads
    // them.
    std::function<void()> work = [&result, &path, lang] { result = openFile(path, lang); };
    co_await offThread(std::move(work));
    co_return result;
}

QCoro::Task<BackupContentsResult> readBackupInBackground(OpenedBackupFile file, std::optional<QString> password,
                                                         AppLang lang)
{
    BackupContentsResult result;
    // Checks run in this order: an earlier open error passes through unchanged, an unprotected
    // backup is read directly, and a protected one needs a non-empty password before decryption is
    // tried.
    std::function<void()> work = [&result, &file, &password, lang] {
        if (!file.ok()) {
            result.error = file.error;
            return;
        }
        if (!file.isProtected) {
            result = readBackupContents(std::move(file.root), lang);
            return;
        }
        // An empty password is treated the same as none, so decryption is never tried with "".
        if (!password || password->isEmpty()) {
            result.error = _t(lang, u"Password em falta."_s, u"Missing password."_s);
            return;
        }
        BackupFileOpen plain = decryptBackupRoot(file.root, *password, lang);
        if (!plain.ok()) {
            result.error = plain.error;
            return;
        }
        result = readBackupContents(std::move(plain.root), lang);
    };
    co_await offThread(std::move(work));
    co_return result;
}

QCoro::Task<RestorePlan> planRestoreInBackground(BackupContents contents, QString ownerId, QList<int> selectedYears)
{
    RestorePlan plan;
    // contents is moved into planRestore on the worker thread; the caller's copy was already taken
    // by value.
    std::function<void()> work = [&plan, &contents, &ownerId, &selectedYears] {
        plan = planRestore(std::move(contents), ownerId, selectedYears);
    };
    co_await offThread(std::move(work));
    co_return plan;
}

} // namespace lumedra
