// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/help/manual_search.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace lumedra {

class Theme;

/**
 * The reader's index: the heading, then either the full-text results or the bookmarks and the
 * chapters, one compact clickable line each ("indexLine_<id>", "resultLine_<id>").
 */
class ManualIndexPane final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManualIndexPane)

public:
    explicit ManualIndexPane(Theme *theme, QWidget *parent = nullptr);

    /// Lists @p view with @p selectedId highlighted.
    void setView(const ManualIndexView &view, const QString &selectedId, AppLang lang);

    /// Back to the top of the list (a new search starts there).
    void scrollToTop();

    /// The ids listed as results, bookmarks or chapters, in the order shown.
    QStringList resultIds() const { return m_resultIds; }
    QStringList bookmarkIds() const { return m_bookmarkIds; }
    QStringList chapterIds() const { return m_chapterIds; }

Q_SIGNALS:
    void chapterChosen(const QString &id);

private:
    QWidget *addLine(const QString &name, const QString &title, const QString &snippet, bool star, bool selected,
                     bool arrow, const QString &id);

    Theme *m_theme;
    QLabel *m_heading;
    QScrollArea *m_scroll;
    QVBoxLayout *m_list;
    QStringList m_resultIds;
    QStringList m_bookmarkIds;
    QStringList m_chapterIds;
};

} // namespace lumedra
