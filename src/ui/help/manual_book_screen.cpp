// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/help/manual_book_screen.h"

#include "core/help/manual_bookmarks.h"
#include "ui/help/manual_bookmarks_dialog.h"
#include "ui/help/manual_index_pane.h"
#include "ui/help/manual_text_view.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/choice_chip_group.h"
#include "ui/kit/dialog_await.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"
#include "ui/kit/top_bar.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// The order of the steps below matters. The settings store is resolved before the bookmarks are
// read. The chapters and cache are loaded before relayout, retranslate and themeChanged, which
// refresh the index from them. The first chapter is shown only once everything it refreshes
// exists.
ManualBookScreen::ManualBookScreen(AppLang lang, Theme *theme, QSettings *settings, const QString &chapterId,
                                   std::function<void()> onBack, QWidget *parent)
    : Page(lang, theme, parent)
    , m_settings(settings)
    , m_chaptersLang(lang)
{
    setObjectName(u"manualBookScreen"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);
    // With no store given, the screen makes and owns a default one. From here on m_settings is
    // never null, so later code uses it without checks.
    if (!m_settings) {
        m_ownSettings = std::make_unique<QSettings>();
        m_settings = m_ownSettings.get();
    }

    m_bar = new TopBar(theme, this);
    m_bar->setBackVisible(true);
    // The callback is moved into the lambda. A null onBack makes the Back button do nothing.
    connect(m_bar, &TopBar::backRequested, this, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    m_star = m_bar->addIconAction(IconName::star, QString(), u"bookmarkToggleButton"_s);
    connect(m_star, &QToolButton::clicked, this, &ManualBookScreen::toggleBookmark);
    m_bookmarksButton = m_bar->addIconAction(IconName::bookmarks, QString(), u"bookmarksButton"_s);
    connect(m_bookmarksButton, &QToolButton::clicked, this, [this] { openBookmarks(); });

    m_search = new QLineEdit(this);
    m_search->setObjectName(u"manualSearchEdit"_s);
    m_search->setMinimumHeight(40);
    m_searchIcon = m_search->addAction(QIcon(), QLineEdit::LeadingPosition);
    m_clear = m_search->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_clear->setObjectName(u"manualSearchClear"_s);
    connect(m_clear, &QAction::triggered, m_search, &QLineEdit::clear);
    // Each change of the query refreshes the clear button and rebuilds the index. It also scrolls
    // the index to the top, so the first results are visible.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        refreshSearchClear();
        refreshIndex();
        m_index->scrollToTop();
    });

    m_modes = new ChoiceChipGroup(theme, this);
    m_modes->setObjectName(u"manualSearchMode"_s);
    m_modes->addChip(QString(), u"searchModeTitles"_s);
    m_modes->addChip(QString(), u"searchModeContent"_s);
    // This is set before the connect, so the handler does not run here. Chip 1 matches m_mode's
    // initial fulltext.
    m_modes->setCurrentIndex(1);
    connect(m_modes, &ChoiceChipGroup::currentChanged, this, [this](int index) {
        // Chip 0 means titles; any other index means full text.
        m_mode = index == 0 ? ManualSearchMode::titles : ManualSearchMode::fulltext;
        refreshIndex();
        m_index->scrollToTop();
    });

    auto *panel = new Card(this);
    panel->setObjectName(u"manualPanel"_s);
    panel->body()->setContentsMargins(0, 0, 0, 0);
    m_panes = new QBoxLayout(QBoxLayout::LeftToRight);
    m_panes->setSpacing(0);
    m_index = new ManualIndexPane(theme, panel);
    connect(m_index, &ManualIndexPane::chapterChosen, this, &ManualBookScreen::showChapterById);
    m_rule = new QFrame(panel);
    m_rule->setObjectName(u"manualPaneRule"_s);
    m_rule->setAutoFillBackground(true);
    m_chapterPane = new QWidget(panel);
    m_chapterPane->setObjectName(u"manualChapterPane"_s);
    auto *chapterLayout = new QVBoxLayout(m_chapterPane);
    chapterLayout->setContentsMargins(16, 12, 8, 8);
    chapterLayout->setSpacing(8);
    m_chapterTitle = new QLabel(m_chapterPane);
    m_chapterTitle->setObjectName(u"manualChapterTitle"_s);
    m_chapterTitle->setProperty("role", u"dialogTitle"_s);
    auto *divider = new QFrame(m_chapterPane);
    divider->setFrameShape(QFrame::HLine);
    m_view = new ManualTextView(theme, m_chapterPane);
    chapterLayout->addWidget(m_chapterTitle);
    chapterLayout->addWidget(divider);
    chapterLayout->addWidget(m_view, 1);
    // Stretches 5 and 7 apply to items 0 and 2, the index and the chapter pane. relayout changes
    // the stretch at those same positions, so the rule must stay at item 1.
    m_panes->addWidget(m_index, 5);
    m_panes->addWidget(m_rule);
    m_panes->addWidget(m_chapterPane, 7);
    panel->body()->addLayout(m_panes);

    m_previous = new QPushButton(this);
    m_previous->setObjectName(u"manualPreviousButton"_s);
    setButtonVariant(m_previous, ButtonVariant::text);
    connect(m_previous, &QPushButton::clicked, this, &ManualBookScreen::showPrevious);
    m_position = new QLabel(this);
    m_position->setObjectName(u"manualPositionLabel"_s);
    m_position->setAlignment(Qt::AlignCenter);
    m_next = new QPushButton(this);
    m_next->setObjectName(u"manualNextButton"_s);
    m_next->setLayoutDirection(Qt::RightToLeft); // the arrow after the text
    setButtonVariant(m_next, ButtonVariant::text);
    connect(m_next, &QPushButton::clicked, this, &ManualBookScreen::showNext);

    auto *nav = new QHBoxLayout;
    nav->addWidget(m_previous);
    nav->addStretch(1);
    nav->addWidget(m_position);
    nav->addStretch(1);
    nav->addWidget(m_next);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 12, 20, 12);
    body->setSpacing(10);
    body->addWidget(m_search);
    body->addWidget(m_modes, 0, Qt::AlignLeft);
    body->addWidget(panel, 1);
    body->addLayout(nav);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addLayout(body, 1);

    // The bookmarks are read first because refreshStar and refreshIndex, called from the steps
    // below, read m_bookmarks.
    m_bookmarks = ManualBookmarks::load(*m_settings);
    loadChapters();
    relayout();
    retranslate();
    themeChanged();
    // The requested id comes first, then the stored last id. The result goes through showChapter,
    // which ignores any index outside the list.
    showChapter(manualInitialChapter(m_chapters, chapterId, ManualBookmarks::lastId(*m_settings)));
    setFocusProxy(m_search);
}

ManualBookScreen::~ManualBookScreen() = default;

QString ManualBookScreen::selectedId() const
{
    // A position of -1, or one beyond the current list, gives an empty id instead of an
    // out-of-range access.
    return m_selected >= 0 && m_selected < m_chapters.size() ? m_chapters.at(m_selected).id : QString();
}

void ManualBookScreen::loadChapters()
{
    // Records which language the tree and cache belong to. retranslate compares against it to know
    // when to reload.
    m_chaptersLang = lang();
    m_chapters = manualTreeFor(lang());
    m_cache = loadManualCache(m_chapters);
}

void ManualBookScreen::retranslate()
{
    // The chapters are reloaded only when the language really changed. The open chapter's id is
    // looked up in the new list, with chapter 0 as the fallback. m_selected is cleared first, so
    // an empty new list leaves nothing selected instead of a stale position.
    if (m_chaptersLang != lang()) {
        // Ids are shared by both languages: the same chapter stays open.
        const QString id = selectedId();
        loadChapters();
        const qsizetype again = manualChapterIndex(m_chapters, id);
        m_selected = -1;
        showChapter(again >= 0 ? again : 0);
    }
    m_bar->setTitle(_t(u"Manual de Instruções"_s, u"User Manual"_s));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_star->setToolTip(_t(u"Guardar nos favoritos"_s, u"Bookmark"_s));
    m_bookmarksButton->setToolTip(_t(u"Ver favoritos"_s, u"View bookmarks"_s));
    m_search->setPlaceholderText(_t(u"Pesquisar…"_s, u"Search…"_s));
    m_clear->setToolTip(_t(u"Limpar"_s, u"Clear"_s));
    // The clear action's text uses the same words as its tooltip.
    m_clear->setText(m_clear->toolTip());
    m_modes->setChipText(0, _t(u"Títulos"_s, u"Titles"_s));
    m_modes->setChipText(1, _t(u"Conteúdo"_s, u"Content"_s));
    m_previous->setText(_t(u"Anterior"_s, u"Previous"_s));
    m_next->setText(_t(u"Próximo"_s, u"Next"_s));
    refreshSearchClear();
    refreshIndex();
}

void ManualBookScreen::themeChanged()
{
    // Without a theme, the icons take the palette's text colour, and the accent falls back to that
    // same ink.
    const QColor ink = theme() ? theme()->color(ColorRole::onSurfaceVariant) : palette().color(QPalette::Text);
    const QColor accent = theme() ? theme()->color(ColorRole::primary) : ink;
    m_searchIcon->setIcon(themedIcon(IconName::search, ink));
    m_clear->setIcon(themedIcon(IconName::close, ink));
    m_previous->setIcon(themedIcon(IconName::arrowBack, accent));
    m_next->setIcon(themedIcon(IconName::arrowForward, accent));
    // The rule fills its background from the Window role, because autoFillBackground was set on it
    // at construction.
    QPalette p = m_rule->palette();
    p.setColor(QPalette::Window, theme() ? theme()->color(ColorRole::outlineVariant) : ink);
    m_rule->setPalette(p);
    m_view->applyTheme();
    refreshStar();
    refreshIndex();
    update();
}

void ManualBookScreen::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    relayout();
}

void ManualBookScreen::relayout()
{
    // Returns early when neither the mode nor the direction changed. For example, a width of 979
    // is narrow: the panes stack top to bottom with stretches 1 and 1, and the rule becomes a
    // 2-pixel-tall line.
    const bool wide = width() >= kWideLayout;
    if (wide == m_wide && m_panes->direction() == (wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom))
        return;
    m_wide = wide;
    m_panes->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_panes->setStretch(0, wide ? 5 : 1);
    m_panes->setStretch(2, wide ? 7 : 1);
    if (wide) {
        // A fixed width pins only the width. The height limits left from narrow mode are reopened
        // here, as the width limits are in the other branch.
        m_rule->setFixedWidth(2);
        m_rule->setMaximumHeight(QWIDGETSIZE_MAX);
        m_rule->setMinimumHeight(0);
    } else {
        m_rule->setFixedHeight(2);
        m_rule->setMaximumWidth(QWIDGETSIZE_MAX);
        m_rule->setMinimumWidth(0);
    }
}

void ManualBookScreen::showChapter(qsizetype index)
{
    // An index outside the list changes nothing, not even m_selected.
    if (index < 0 || index >= m_chapters.size())
        return;
    m_selected = index;
    const ManualNode &chapter = m_chapters.at(index);
    // A chapter missing from the cache is read from its resource. A failed read shows the
    // unavailable text but is neither cached nor saved as the last chapter, so the next visit
    // tries the read again.
    QString text = m_cache.value(chapter.id);
    bool ok = true;
    if (text.isEmpty()) {
        const ManualChapterText read = readManualChapter(chapter.resourcePath);
        ok = read.ok();
        text = ok ? read.text : unavailableChapterMarkdown(chapter.resourcePath, read.error);
        if (ok)
            m_cache.insert(chapter.id, read.text);
    }
    m_chapterTitle->setText(chapter.title);
    m_view->showMarkdown(text);
    if (ok) {
        ManualBookmarks::saveLastId(*m_settings, chapter.id);
        // sync writes the last chapter to storage right away, instead of waiting for QSettings to
        // do it later.
        m_settings->sync();
    }
    m_position->setText(manualPositionText(m_selected, m_chapters.size()));
    // With 10 chapters at index 9, Previous is enabled and Next is disabled, since 10 < 10 is
    // false.
    m_previous->setEnabled(m_selected > 0);
    m_next->setEnabled(m_selected + 1 < m_chapters.size());
    refreshStar();
    refreshIndex();
}

void ManualBookScreen::showChapterById(const QString &id)
{
    showChapter(manualChapterIndex(m_chapters, id));
}

void ManualBookScreen::showPrevious()
{
    if (m_selected > 0)
        showChapter(m_selected - 1);
}

void ManualBookScreen::showNext()
{
    // The check on m_selected matters: with -1 the next index would be 0, and Next would open the
    // first chapter when nothing is selected.
    if (m_selected >= 0 && m_selected + 1 < m_chapters.size())
        showChapter(m_selected + 1);
}

void ManualBookScreen::toggleBookmark()
{
    // With no chapter selected there is nothing to bookmark.
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    // toggled returns the new set. The set is stored and synced at once, then the star and index
    // are redrawn to match.
    m_bookmarks = ManualBookmarks::toggled(m_bookmarks, id);
    ManualBookmarks::save(*m_settings, m_bookmarks);
    m_settings->sync();
    refreshStar();
    refreshIndex();
}

QCoro::Task<> ManualBookScreen::openBookmarks()
{
    // Both the screen and the dialog can be destroyed while the coroutine waits. The QPointers
    // turn that into a quiet return instead of a use of freed objects.
    QPointer<ManualBookScreen> self(this);
    auto *dialog = new ManualBookmarksDialog(bookmarkedChapters(m_chapters, m_bookmarks), lang(), theme(), this);
    QPointer<ManualBookmarksDialog> guard(dialog);
    co_await openAndAwait(dialog);
    if (!self || !guard)
        co_return;
    const QString chosen = guard->chosenId();
    // The dialog is parented to this screen. It is released with deleteLater once its choice has
    // been read.
    guard->deleteLater();
    // An empty id means the dialog was closed without a pick.
    if (!chosen.isEmpty())
        showChapterById(chosen);
}

void ManualBookScreen::refreshStar()
{
    const bool marked = m_bookmarks.contains(selectedId());
    m_bar->setActionIcon(m_star, marked ? IconName::starFilled : IconName::star);
    m_star->setProperty("bookmarked", marked);
}

void ManualBookScreen::refreshSearchClear()
{
    // A query made only of spaces hides the clear button, though the index still gets the
    // untrimmed text.
    m_clear->setVisible(!m_search->text().trimmed().isEmpty());
}

void ManualBookScreen::refreshIndex()
{
    // The whole index is rebuilt from the chapters, cache, bookmarks, query, mode and language
    // each time. The pane highlights the line whose id is selected.
    m_index->setView(manualIndexView(m_chapters, m_cache, m_bookmarks, m_search->text(), m_mode, lang()), selectedId(),
                  lang());
}

} // namespace lumedra
