// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/updater_process.h"

#include <QCoreApplication>
#include <QCoro/QCoroProcess>
#include <QDeadlineTimer>
#include <QProcess>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

UpdaterProcess::UpdaterProcess(QString updater)
    : m_updater(std::move(updater))
{
}

QCoro::Task<UpdaterProcess::Run> UpdaterProcess::run(QStringList arguments, std::chrono::milliseconds timeout) const
{
    // Checked before any process is made; timedOut is false because no time was spent.
    if (m_updater.isEmpty())
        throw UpdateFailure(u"Este exemplar não tem atualizador."_s, false);
    // One deadline spans starting and finishing, so timeout bounds the whole run rather than each
    // step.
    const QDeadlineTimer deadline(timeout);
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // The updater gets no input, so one reading stdin sees end of file; separate channels let the
    // first stdout line and the error text be read apart.
    process->setStandardInputFile(QProcess::nullDevice());
    if (!co_await qCoro(process.get()).start(m_updater, arguments, QIODevice::ReadOnly, timeout)) {
        // Whether the deadline had passed decides both the message and timedOut for a start that
        // failed.
        const bool late = deadline.hasExpired();
        process->kill();
        throw UpdateFailure(late ? u"O atualizador não arrancou a tempo."_s
                                 : u"Não foi possível iniciar o atualizador: %1"_s.arg(process->errorString()),
                            late);
    }
    // Clamped at zero so a start that used up the time leaves no wait rather than a negative one.
    const auto left = std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0));
    if (!co_await qCoro(process.get()).waitForFinished(left)) {
        // A hanging updater is abandoned: the program must not wait on it.
        process->kill();
        // Gives the killed process up to two seconds to end before the failure is thrown.
        co_await qCoro(process.get()).waitForFinished(std::chrono::milliseconds(2000));
        throw UpdateFailure(u"O atualizador não respondeu em %1 s."_s.arg(timeout.count() / 1000.0), true);
    }
    Run out;
    // A crash yields -1, which the check below treats like any nonzero exit.
    out.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    const QString output = QString::fromUtf8(process->readAllStandardOutput());
    // Only the first non-blank line of stdout counts, trimmed, so leading blank lines and trailing
    // "\r" are ignored.
    for (const QString &line : output.split(u'\n')) {
        if (!line.trimmed().isEmpty()) {
            out.firstLine = line.trimmed();
            break;
        }
    }
    out.errorText = QString::fromUtf8(process->readAllStandardError()).trimmed();
    if (out.exitCode != 0) {
        // When the updater wrote nothing to stderr, the message names the exit code instead.
        if (out.errorText.isEmpty())
            out.errorText = u"O atualizador terminou com o código %1."_s.arg(out.exitCode);
        throw UpdateFailure(out.errorText, false);
    }
    co_return out;
}

QCoro::Task<bool> UpdaterProcess::isUpdateAvailable(QString feedUrl, std::chrono::milliseconds timeout)
{
    // Named: GCC 12 cannot build a braced list inside a co_await.
    const QStringList args = {u"check"_s, feedUrl};
    const Run r = co_await run(args, timeout);
    if (r.firstLine == u"update-available"_s)
        co_return true;
    if (r.firstLine == u"up-to-date"_s)
        co_return false;
    // Any other line, including empty output, throws; the shown text is cut to its first 200
    // characters.
    throw UpdateFailure(u"Resposta inesperada do atualizador: %1"_s.arg(r.firstLine.left(200)), false);
}

QCoro::Task<bool> UpdaterProcess::updateAndRestart(QString feedUrl, std::chrono::milliseconds timeout)
{
    // Passes this process's id so the updater starts the new version only after this process has
    // ended.
    const QStringList args = {u"apply"_s, feedUrl, u"--wait-pid"_s, QString::number(QCoreApplication::applicationPid())};
    const Run r = co_await run(args, timeout);
    // Exit 0 with any other first line means nothing was restarted, so the caller keeps running.
    co_return r.firstLine == u"restart"_s;
}

} // namespace lumedra
