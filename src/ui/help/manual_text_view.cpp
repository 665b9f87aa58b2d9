// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/help/manual_text_view.h"

#include "core/help/manual_tree.h"
#include "ui/kit/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Returns the block's quote depth. The property is unset outside a block quote and reads as 0,
// which decorate() and paintEvent() both take as "not quoted".
int quoteLevel(const QTextBlock &block)
{
    return block.blockFormat().intProperty(QTextFormat::BlockQuoteLevel);
}

// A 1×1 transparent image is returned for an image that is missing or still downloading. The
// document gets a valid image that takes almost no room until the real one arrives.
QImage nothing()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

ManualTextView::ManualTextView(Theme *theme, QWidget *parent)
    : QTextBrowser(parent)
    , m_theme(theme)
{
    setObjectName(u"manualChapterView"_s);
    // With openLinks off a click on a link only emits anchorClicked(); the view never navigates
    // away from the chapter.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
    setFrameShape(QFrame::NoFrame);
    // The chapter sits on the panel itself, not in an input box.
    setStyleSheet(u"QTextBrowser { border: none; background: transparent; }"_s);
    // With autofill off and the transparent style sheet, the panel shows through. The quote boxes
    // that paintEvent() draws are the only background.
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(12);
    // Quote colours are read from the theme on every paint, so a theme change only needs a
    // repaint.
    applyTheme();
}

void ManualTextView::applyTheme()
{
    viewport()->update();
}

void ManualTextView::showMarkdown(const QString &markdown)
{
    // The missing list belongs to one chapter. It is emptied before the new text is resolved, and
    // loadResource() refills it while decorate() runs.
    m_missing.clear();
    document()->clear();
    setMarkdown(markdown);
    // This must run after setMarkdown(), since it walks the blocks and image fragments the
    // Markdown produced.
    decorate();
    // Each chapter opens at its top, not at the previous chapter's scroll position.
    verticalScrollBar()->setValue(0);
}

void ManualTextView::decorate()
{
    QTextDocument *doc = document();
    QTextCursor cursor(doc);
    // All margin, size and alignment changes go into one edit block, so they form a single
    // document change.
    cursor.beginEditBlock();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (const int level = quoteLevel(block); level > 0) {
            QTextBlockFormat f = block.blockFormat();
            // The text clears each level's bar and padding. Level 1 gives 1*(4+12) = 16. Level 2
            // gives 2*16 + 12 = 44, which is where paintEvent() puts the level 2 box (28) plus its
            // bar (4) and padding (12).
            f.setLeftMargin(level * (kQuoteBar + kQuotePadding) + (level - 1) * kQuotePadding);
            f.setRightMargin(kQuotePadding);
            f.setTopMargin(kQuotePadding);
            f.setBottomMargin(kQuotePadding);
            // setBlockFormat() affects the block holding the cursor, so moving to the block's
            // start is enough.
            cursor.setPosition(block.position());
            cursor.setBlockFormat(f);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QString address = image.name();
            // Resolved now, not at the first paint, so a missing image is known at once.
            doc->resource(QTextDocument::ImageResource, QUrl(address));
            // Only the packaged logo is resized; other images keep their natural size.
            if (manualImageSource(address).kind != ManualImageKind::logo)
                continue;
            const QImage logo(manualImageSource(address).location);
            // A logo that fails to load or has zero height is left alone, which also keeps the
            // width division below from dividing by zero.
            if (logo.isNull() || logo.height() == 0)
                continue;
            image.setHeight(kLogoHeight);
            // The width keeps the aspect ratio. A 600×400 logo becomes 288 high and 288*600/400 =
            // 432 wide.
            image.setWidth(double(kLogoHeight) * logo.width() / logo.height());
            cursor.setPosition(fragment.position());
            // The selection covers exactly the image fragment, so only that character's format
            // changes.
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
            // The whole block holding the logo is centred.
            QTextBlockFormat centred = block.blockFormat();
            centred.setAlignment(Qt::AlignHCenter);
            cursor.setBlockFormat(centred);
        }
    }
    cursor.endEditBlock();
}

QVariant ManualTextView::loadResource(int type, const QUrl &name)
{
    // Only images are served; any other resource type gets an empty variant and is not loaded.
    if (type != QTextDocument::ImageResource)
        return {};
    const QString address = name.toString();
    const ManualImageSource source = manualImageSource(address);
    switch (source.kind) {
    case ManualImageKind::logo:
    // A logo or packaged image that fails to load falls through and is recorded as missing.
    case ManualImageKind::resource: {
        const QImage image(source.location);
        if (!image.isNull())
            return image;
        break;
    }
    case ManualImageKind::network:
        // The placeholder is shown now and fetch() adds the real image later. A network image only
        // counts as missing if the download fails.
        fetch(name);
        return nothing();
    case ManualImageKind::none:
        break;
    }
    // The same address can be resolved more than once (several uses, or decorate() then painting),
    // so it is listed only once.
    if (!m_missing.contains(address))
        m_missing << address;
    return nothing();
}

void ManualTextView::fetch(const QUrl &url)
{
    // loadResource() may ask for the same URL again before the reply arrives; m_fetching keeps it
    // to one request at a time.
    if (m_fetching.contains(url))
        return;
    m_fetching.insert(url);
    // The manager is created on first use and owned by the view, so chapters without web images
    // never make one.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkReply *reply = m_network->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        // The reply is deleted later, not here, because this runs inside its own finished signal.
        reply->deleteLater();
        m_fetching.remove(url);
        QImage image;
        if (reply->error() == QNetworkReply::NoError)
            image.loadFromData(reply->readAll());
        if (image.isNull()) {
            // A failed request or data that does not decode as an image is listed as missing, and
            // the placeholder stays.
            m_missing << url.toString();
            return;
        }
        // Once added, the image is served from the document's resources, so loadResource() is not
        // asked for this URL again.
        document()->addResource(QTextDocument::ImageResource, url, image);
        // The layout measured the placeholder; measure again with the real image.
        document()->markContentsDirty(0, document()->characterCount());
        viewport()->update();
    });
}

void ManualTextView::paintEvent(QPaintEvent *event)
{
    if (m_theme) {
        QPainter p(viewport());
        // Block rectangles are in document coordinates; subtracting the scroll values turns them
        // into viewport coordinates.
        const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        QAbstractTextDocumentLayout *layout = document()->documentLayout();
        const qreal margin = document()->documentMargin();
        const QColor surface = m_theme->color(ColorRole::surfaceContainerHighest);
        const QColor bar = m_theme->color(ColorRole::primary);
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const int level = quoteLevel(block);
            if (level <= 0)
                continue;
            const QRectF r = layout->blockBoundingRect(block).translated(offset);
            // Quote blocks wholly above or below the viewport are skipped.
            if (r.bottom() < 0 || r.top() > viewport()->height())
                continue;
            // Each nested level shifts right by one bar plus two paddings. Level 1 starts at the
            // 12 px document margin and level 2 at 12 + 28 = 40. The box runs to the right margin.
            const qreal left = margin + (level - 1) * (kQuoteBar + 2 * kQuotePadding);
            const QRectF box(left, r.top(), viewport()->width() - left - margin, r.height());
            p.fillRect(box, surface);
            p.fillRect(QRectF(box.left(), box.top(), kQuoteBar, box.height()), bar);
        }
    }
    // The base class paints the text after the boxes, so the text lies on top of them.
    QTextBrowser::paintEvent(event);
}

} // namespace lumedra
