// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/help/manual_index_pane.h"

#include "ui/kit/icons.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Snippets in the index are cut after this many wrapped lines.
constexpr int kSnippetLines = 3;

/// @p text wrapped at @p width and cut after @p lines lines with an ellipsis.
QString elideToLines(const QString &text, const QFont &font, int width, int lines)
{
    // A width of zero or less happens before the first layout. The text is then returned whole,
    // and resizeEvent elides it again once the label has a real width.
    if (width <= 0)
        return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QString out;
    // Lays out at most the given number of lines. On the last allowed line, if text remains, the
    // rest of the text from that line's start is elided to one line. For example, with 3 lines and
    // text that wraps to 5, lines one and two are kept as they are and the third ends in an
    // ellipsis.
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The parts are joined without separators; the label's own word wrap breaks them again.
        const QString part = text.mid(line.textStart(), line.textLength());
        const bool more = line.textStart() + line.textLength() < text.size();
        if (i == lines - 1 && more) {
            out += QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        out += part;
    }
    layout.endLayout();
    return out;
}

/// One compact line of the index: a star or not, the title, an optional snippet and arrow.
class IndexLine final : public QFrame
{
public:
    IndexLine(Theme *theme, const QString &title, const QString &snippet, bool star, bool selected, bool arrow,
              std::function<void()> onClick, QWidget *parent)
        : QFrame(parent)
        , m_snippetText(snippet)
        , m_onClick(std::move(onClick))
    {
        // Strong focus lets a line be reached with Tab as well as by mouse. keyPressEvent then
        // opens it with Return, Enter or Space.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        const QColor ink = theme ? theme->color(selected ? ColorRole::onSecondaryContainer : ColorRole::onSurface)
                                 : palette().color(QPalette::WindowText);
        // Without a theme no style sheet is set, and the line keeps the palette's look.
        if (theme) {
            const QString back = selected ? theme->color(ColorRole::secondaryContainer).name() : u"transparent"_s;
            // Labels are frames too: they keep the line's background and only the line shows focus.
            setStyleSheet(u"QFrame { border-radius: 8px; background: %1; color: %2; }"
                          u"QFrame:hover { background: %3; } QFrame:focus { border: 2px solid %4; }"
                          u"QLabel, QLabel:hover { background: transparent; }"
                          u"QLabel[role=\"muted\"] { color: %5; }"_s.arg(
                              back, ink.name(),
                              selected ? back : theme->color(ColorRole::surfaceContainerHigh).name(),
                              theme->color(ColorRole::primary).name(),
                              theme->color(selected ? ColorRole::onSecondaryContainer : ColorRole::onSurfaceVariant).name()));
        }
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(8);
        if (star) {
            auto *icon = new QLabel(this);
            // The pixmap is scaled by the device pixel ratio, so the 16-pixel icon stays sharp on
            // high-density screens.
            icon->setPixmap(themedIcon(IconName::starFilled, theme ? theme->color(ColorRole::tertiary) : ink)
                                .pixmap(QSize(16, 16) * devicePixelRatioF()));
            row->addWidget(icon, 0, Qt::AlignTop);
        }
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *titleLabel = new QLabel(title, this);
        titleLabel->setObjectName(u"indexLineTitle"_s);
        if (selected) {
            QFont f = titleLabel->font();
            f.setBold(true);
            titleLabel->setFont(f);
        }
        texts->addWidget(titleLabel);
        // The snippet label exists only for a non-empty snippet. Otherwise m_snippet stays null,
        // which snippetShown and resizeEvent both check.
        if (!snippet.isEmpty()) {
            m_snippet = new QLabel(this);
            m_snippet->setObjectName(u"indexLineSnippet"_s);
            // Plain text keeps the snippet from being read as rich text.
            m_snippet->setTextFormat(Qt::PlainText);
            m_snippet->setProperty("role", u"muted"_s);
            m_snippet->setWordWrap(true);
            // The full snippet shows until the first resize elides it.
            m_snippet->setText(snippet);
            texts->addWidget(m_snippet);
        }
        row->addLayout(texts, 1);
        if (arrow) {
            auto *icon = new QLabel(this);
            icon->setPixmap(themedIcon(IconName::chevronRight, ink).pixmap(QSize(16, 16) * devicePixelRatioF()));
            row->addWidget(icon, 0, Qt::AlignVCenter);
        }
    }

    // Returns the text as currently shown, which may be elided.
    QString snippetShown() const { return m_snippet ? m_snippet->text() : QString(); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        // A release outside the line does not count, so a press dragged away cancels the click.
        if (rect().contains(event->position().toPoint()))
            click();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Other keys go to QFrame, so the usual key handling, such as focus moves, still works.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            click();
        else
            QFrame::keyPressEvent(event);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QFrame::resizeEvent(event);
        if (m_snippet)
            m_snippet->setText(elideToLines(m_snippetText, m_snippet->font(), m_snippet->width(), kSnippetLines));
    }

private:
    void click()
    {
        // The pane may rebuild (and delete this line) from inside the call.
        auto onClick = m_onClick;
        if (onClick)
            onClick();
    }

    QString m_snippetText;
    QLabel *m_snippet = nullptr;
    std::function<void()> m_onClick;
};

// Builds a label styled as a section title.
QLabel *sectionHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", u"sectionTitle"_s);
    return label;
}

} // namespace

ManualIndexPane::ManualIndexPane(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
{
    setObjectName(u"manualIndexPane"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    m_heading = new QLabel(this);
    m_heading->setObjectName(u"manualIndexHeading"_s);
    m_heading->setProperty("role", u"sectionTitle"_s);
    layout->addWidget(m_heading);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"manualIndexScroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list shows the panel's own colour underneath.
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *canvas = new QWidget(m_scroll);
    canvas->setAutoFillBackground(false);
    canvas->setObjectName(u"manualIndexList"_s);
    m_list = new QVBoxLayout(canvas);
    m_list->setContentsMargins(0, 0, 4, 0);
    m_list->setSpacing(2);
    m_scroll->setWidget(canvas);
    // Together with the transparent viewport, this lets the panel's colour show under the list.
    m_scroll->setStyleSheet(u"QScrollArea#manualIndexScroll, QWidget#manualIndexList { background: transparent; }"_s);
    layout->addWidget(m_scroll, 1);
}

QWidget *ManualIndexPane::addLine(const QString &name, const QString &title, const QString &snippet, bool star,
                                  bool selected, bool arrow, const QString &id)
{
    // Lines are parented to the scroll canvas. Each captures its chapter id and reports it through
    // chapterChosen when clicked.
    auto *line = new IndexLine(m_theme, title, snippet, star, selected, arrow,
                               [this, id] { Q_EMIT chapterChosen(id); }, m_list->parentWidget());
    // The object name is the prefix followed by the id, for example "indexLine_" plus the
    // chapter's id.
    line->setObjectName(name + id);
    m_list->addWidget(line);
    return line;
}

void ManualIndexPane::scrollToTop()
{
    m_scroll->verticalScrollBar()->setValue(0);
}

void ManualIndexPane::setView(const ManualIndexView &view, const QString &selectedId, AppLang lang)
{
    m_heading->setText(_t(lang, u"Índice"_s, u"Index"_s));
    // The previous lines are taken out through takeOutWidgetsLater, and the id lists are reset,
    // before the new contents are added.
    takeOutWidgetsLater(m_list);
    m_resultIds.clear();
    m_bookmarkIds.clear();
    m_chapterIds.clear();
    QWidget *canvas = m_list->parentWidget();

    // In results mode only the results are listed, with no bookmarks or chapter list. An empty
    // result list shows a centred hint instead.
    if (view.showResults) {
        if (view.results.isEmpty()) {
            auto *none = new QLabel(_t(lang, u"Sem resultados. Tenta outra palavra."_s, u"No results. Try another term."_s),
                                    canvas);
            none->setObjectName(u"manualNoResults"_s);
            none->setAlignment(Qt::AlignCenter);
            none->setProperty("role", u"muted"_s);
            m_list->addSpacing(24);
            m_list->addWidget(none);
        }
        for (const ManualSearchResult &r : view.results) {
            // Result lines carry a snippet and an arrow but no star, and are highlighted when they
            // match the selected id.
            addLine(u"resultLine_"_s, r.chapter.title, r.snippet, false, r.chapter.id == selectedId, true, r.chapter.id);
            m_resultIds << r.chapter.id;
        }
        // The trailing stretch keeps a short list at the top of the pane.
        m_list->addStretch(1);
        return;
    }
    // The bookmarks section, with its heading and closing divider, appears only when the view has
    // bookmarks. Each of its lines has a star.
    if (!view.bookmarks.isEmpty()) {
        auto *heading = sectionHeading(_t(lang, u"Favoritos"_s, u"Bookmarks"_s), canvas);
        heading->setObjectName(u"manualBookmarksHeading"_s);
        m_list->addWidget(heading);
        for (const ManualNode &c : view.bookmarks) {
            addLine(u"bookmarkLine_"_s, c.title, {}, true, c.id == selectedId, false, c.id);
            m_bookmarkIds << c.id;
        }
        auto *divider = new QFrame(canvas);
        divider->setObjectName(u"manualBookmarksDivider"_s);
        divider->setFrameShape(QFrame::HLine);
        // The divider keeps a fixed 9-pixel height between the bookmarks and the chapters.
        divider->setFixedHeight(9);
        m_list->addWidget(divider);
    }
    // The chapter lines follow, in the view's order, with neither star nor arrow.
    for (const ManualNode &c : view.chapters) {
        addLine(u"indexLine_"_s, c.title, {}, false, c.id == selectedId, false, c.id);
        m_chapterIds << c.id;
    }
    m_list->addStretch(1);
}

} // namespace lumedra
