// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/dialog_await.h"

#include <QCoro/QCoroSignal>
#include <QDialog>

namespace lumedra {

namespace {

class DialogWaiter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogWaiter)

public:
    explicit DialogWaiter(QDialog *dialog)
    {
        connect(dialog, &QDialog::finished, this, &DialogWaiter::done);
        // Resume from the event loop, not from inside the dialog's (or its page's) destructor.
        connect(dialog, &QObject::destroyed, this, [this] { Q_EMIT done(QDialog::Rejected); },
                Qt::QueuedConnection);
    }

Q_SIGNALS:
    void done(int result);
};

} // namespace

QCoro::Task<int> openAndAwait(QDialog *dialog)
{
    DialogWaiter waiter(dialog);
    dialog->open();
    const int result = co_await qCoro(&waiter, &DialogWaiter::done);
    co_return result;
}

} // namespace lumedra

#include "dialog_await.moc"
