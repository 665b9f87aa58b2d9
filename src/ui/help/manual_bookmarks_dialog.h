// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/help/manual_tree.h"

#include <QDialog>

namespace lumedra {

class Theme;

/**
 * "Favoritos": the bookmarked chapters by title ("bookmarkDialogLine_<id>"); a click closes the
 * dialog with that chapter as chosenId().
 */
class ManualBookmarksDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManualBookmarksDialog)

public:
    static constexpr int kWidth = 520;

    ManualBookmarksDialog(const QList<ManualNode> &bookmarked, AppLang lang, Theme *theme, QWidget *parent = nullptr);

    /// The chapter picked, or empty when closed without one.
    const QString &chosenId() const { return m_chosen; }

private:
    QString m_chosen;
};

} // namespace lumedra
