// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/page.h"

#include <functional>

class QLabel;

namespace lumedra {

class TopBar;

/**
 * Stands in for a page that a later version brings: its title and a line saying so. As a
 * full-window page it has a top bar with a back button.
 */
class PlaceholderPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceholderPage)

public:
    /// @p titlePt / @p titleEn name the page; @p onBack non-null makes it a full-window page.
    PlaceholderPage(const QString &titlePt, const QString &titleEn, AppLang lang, Theme *theme,
                    std::function<void()> onBack = {}, QWidget *parent = nullptr);

protected:
    void retranslate() override;

private:
    QString m_titlePt;
    QString m_titleEn;
    TopBar *m_bar = nullptr;
    QLabel *m_heading;
    QLabel *m_text;
};

} // namespace lumedra
