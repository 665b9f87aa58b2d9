// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/help/manual_tree.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace lumedra {

enum class ManualSearchMode { titles, fulltext };

/// One hit of the full-text search.
struct ManualSearchResult {
    ManualNode chapter;
    QString snippet; ///< the text around the first hit with the term in "**", or the title-match note
    int score = 0;   ///< 50 for the title, 20 for the text
};

/// Most results listed.
inline constexpr int kManualMaxResults = 40;

/**
 * Searches titles and cached texts for @p search (trimmed, ignoring case). Highest score first,
 * list order among equals, at most 40. A blank search gives nothing.
 */
QList<ManualSearchResult> searchManualFullText(const QList<ManualNode> &chapters, const QHash<QString, QString> &cache,
                                               const QString &search, AppLang lang);

/**
 * The text from 60 characters before the first hit of @p needleLower in @p text to 120 after it,
 * line breaks as spaces, every occurrence of @p typed (ignoring case, literally) replaced by
 * "**" + @p typed + "**", with "…" where it was cut.
 */
QString manualSnippet(const QString &text, const QString &needleLower, const QString &typed);

/// What the index pane lists.
struct ManualIndexView {
    bool showResults = false;            ///< full-text results instead of the chapter list
    QList<ManualSearchResult> results;
    QList<ManualNode> bookmarks;         ///< by title; only without a search text
    QList<ManualNode> chapters;          ///< list order, title-filtered in titles mode
};

/// The index for the current search, mode and bookmarks.
ManualIndexView manualIndexView(const QList<ManualNode> &chapters, const QHash<QString, QString> &cache,
                                const QSet<QString> &bookmarks, const QString &search, ManualSearchMode mode,
                                AppLang lang);

/// The bookmarked chapters that exist, sorted by title.
QList<ManualNode> bookmarkedChapters(const QList<ManualNode> &chapters, const QSet<QString> &bookmarks);

} // namespace lumedra
