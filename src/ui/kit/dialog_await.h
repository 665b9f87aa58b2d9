// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>

class QDialog;

namespace lumedra {

/**
 * Opens @p dialog with open() (no nested event loop) and resumes with its result when it
 * finishes. A dialog destroyed while open (its page closed) answers QDialog::Rejected, after
 * the destruction has completed.
 */
QCoro::Task<int> openAndAwait(QDialog *dialog);

} // namespace lumedra
