// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/help/manual_search.h"
#include "core/help/manual_tree.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

class QAction;
class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QToolButton;

namespace lumedra {

class ChoiceChipGroup;
class ManualIndexPane;
class ManualTextView;
class TopBar;

/**
 * The manual as a book: index and chapter side by side (one above the other in a narrow
 * window), previous and next, a search over titles or the full text of every chapter, and
 * bookmarks. The bookmarks and the last chapter shown live in the settings store.
 */
class ManualBookScreen final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManualBookScreen)

public:
    /// Narrower than this, the index goes above the chapter.
    static constexpr int kWideLayout = 980;

    /**
     * Opens at @p chapterId, else at the last chapter shown, else at the first. @p settings
     * null: the program's settings store. @p onBack closes the page.
     */
    ManualBookScreen(AppLang lang, Theme *theme, QSettings *settings, const QString &chapterId,
                     std::function<void()> onBack, QWidget *parent = nullptr);
    ~ManualBookScreen() override;

    const QList<ManualNode> &chapters() const { return m_chapters; }
    qsizetype selectedIndex() const { return m_selected; }
    QString selectedId() const;
    const QSet<QString> &bookmarks() const { return m_bookmarks; }
    ManualSearchMode searchMode() const { return m_mode; }
    bool isWideLayout() const { return m_wide; }
    ManualTextView *chapterView() const { return m_view; }
    ManualIndexPane *indexPane() const { return m_index; }

    /// Shows chapter @p index of the list (nothing for an index outside it).
    void showChapter(qsizetype index);
    void showChapterById(const QString &id);
    void showPrevious();
    void showNext();
    /// Adds or removes the selected chapter's bookmark and stores the set.
    void toggleBookmark();
    /// The bookmarks dialog; a chapter picked in it is shown.
    QCoro::Task<> openBookmarks();

    void themeChanged() override;

protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadChapters();
    void refreshIndex();
    void refreshStar();
    void refreshSearchClear();
    void relayout();

    QSettings *m_settings;
    std::unique_ptr<QSettings> m_ownSettings;
    AppLang m_chaptersLang;
    QList<ManualNode> m_chapters;
    QHash<QString, QString> m_cache;
    qsizetype m_selected = -1;
    QSet<QString> m_bookmarks;
    ManualSearchMode m_mode = ManualSearchMode::fulltext;
    bool m_wide = true;

    TopBar *m_bar;
    QToolButton *m_star;
    QToolButton *m_bookmarksButton;
    QLineEdit *m_search;
    QAction *m_searchIcon;
    QAction *m_clear;
    ChoiceChipGroup *m_modes;
    QBoxLayout *m_panes;
    ManualIndexPane *m_index;
    QFrame *m_rule;
    QWidget *m_chapterPane;
    QLabel *m_chapterTitle;
    ManualTextView *m_view;
    QPushButton *m_previous;
    QLabel *m_position;
    QPushButton *m_next;
};

} // namespace lumedra
