// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/help/ajuda_page.h"

#include "ui/help/manual_book_screen.h"
#include "ui/kit/card.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Icons for the help cards by position: themeChanged indexes this array with the card index, so it
// must keep the same length and order as ajudaCards().
constexpr IconName kCardIcons[] = {IconName::book, IconName::rocket, IconName::checklist, IconName::help};

} // namespace

const QList<AjudaCard> &ajudaCards()
{
    // Built once on first call and shared by every caller; the constructor, retranslate and
    // themeChanged all rely on this order matching the page's per-card lists. The first card's
    // empty chapter id is passed to openManual unchanged.
    static const QList<AjudaCard> cards = {
        {u"Manual de Instruções", u"User Manual",
         u"Abrir o manual em formato livro (Índice, Pesquisa e Navegação).",
         u"Open the manual in book format (Index, Search and Navigation).", u"", u"helpCardManual"},
        {u"Começar em 10 minutos", u"Get started in 10 minutes",
         u"Guia rápido para criar o 1.º cliente e ver resultados.",
         u"Quick guide to create your first client and see results.", u"comecar_10_min", u"helpCardStart"},
        {u"Checklist de fecho mensal", u"Monthly close checklist",
         u"Passos para validar dados, mapas e fechar o mês.",
         u"Steps to validate data, statements and close the month.", u"fecho_mensal", u"helpCardMonthEnd"},
        {u"FAQ e Resolução de Problemas", u"FAQ & Troubleshooting",
         u"Erros comuns (assets, OneDrive, Windows) e soluções rápidas.",
         u"Common issues (assets, OneDrive, Windows) and quick fixes.", u"faq", u"helpCardFaq"},
    };
    return cards;
}

AjudaPage::AjudaPage(AppContext &ctx, AppLang lang, PageHost &host, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_host(host)
{
    setObjectName(u"ajudaPage"_s);
    // The card column sits in a resizable, frameless scroll area, so the cards scroll when the
    // page is shorter than their total height; the page itself holds only the scroll area, with no
    // margins.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *canvas = new QWidget(scroll);
    canvas->setProperty("surface", true);
    scroll->setWidget(canvas);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto *column = new QVBoxLayout(canvas);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(14);
    m_title = new QLabel(canvas);
    m_title->setObjectName(u"ajudaTitle"_s);
    QFont big = m_title->font();
    big.setPixelSize(30);
    big.setWeight(QFont::Bold);
    m_title->setFont(big);
    column->addWidget(m_title);
    column->addSpacing(6);

    // One clickable card per entry. Its icon, title and text labels start empty and are appended
    // to parallel lists at the card's index, which retranslate and themeChanged use to fill them.
    for (const AjudaCard &c : ajudaCards()) {
        auto *card = new Card(canvas);
        card->setObjectName(QString::fromUtf16(c.objectName));
        card->setClickable(true);
        card->setMaximumWidth(760);
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        auto *icon = new QLabel(card);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto *title = new QLabel(card);
        title->setProperty("role", u"sectionTitle"_s);
        auto *text = new QLabel(card);
        text->setProperty("role", u"muted"_s);
        text->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(text);
        row->addLayout(texts, 1);
        auto *chevron = new QLabel(card);
        chevron->setObjectName(u"chevron"_s);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
        card->body()->addLayout(row);
        const QString chapter = QString::fromUtf16(c.chapterId);
        // The chapter id is copied into the lambda, so each card opens its own chapter.
        connect(card, &Card::clicked, this, [this, chapter] { openManual(chapter); });
        column->addWidget(card);
        m_cards << card;
        m_cardIcons << icon;
        m_cardTitles << title;
        m_cardTexts << text;
    }
    column->addStretch(1);
    // Chains keyboard focus through the cards top to bottom, card i-1 before card i.
    for (int i = 1; i < m_cards.size(); ++i)
        setTabOrder(m_cards[i - 1], m_cards[i]);
    // Fills texts and icons for the first time; later language or theme changes call these again.
    retranslate();
    themeChanged();
}

ManualBookScreen *AjudaPage::openManual(const QString &chapterId)
{
    // The reader lives over the shell and may outlive this entry page; it closes through the host.
    PageHost *host = &m_host;
    // The close callback must exist before the screen does, so it captures this shared holder,
    // which is filled right after construction; being a QPointer, it reads null once the screen is
    // destroyed, and a late callback then does nothing.
    auto self = std::make_shared<QPointer<ManualBookScreen>>();
    auto *screen = new ManualBookScreen(lang(), theme(), m_ctx.settings, chapterId, [host, self] {
        if (*self)
            host->closePage(*self);
    });
    *self = screen;
    host->pushPage(screen);
    return screen;
}

void AjudaPage::retranslate()
{
    m_title->setText(_t(u"Ajuda"_s, u"Help"_s));
    const QList<AjudaCard> &cards = ajudaCards();
    // Index i refers to the same card in ajudaCards() and in every per-card list, since the
    // constructor appended them in that order. The accessible name follows the translated title.
    for (int i = 0; i < cards.size(); ++i) {
        const AjudaCard &c = cards[i];
        m_cardTitles[i]->setText(_t(QString::fromUtf16(c.titlePt), QString::fromUtf16(c.titleEn)));
        m_cardTexts[i]->setText(_t(QString::fromUtf16(c.textPt), QString::fromUtf16(c.textEn)));
        m_cards[i]->setAccessibleName(m_cardTitles[i]->text());
    }
}

void AjudaPage::themeChanged()
{
    // Without a theme the icons are left as they are.
    if (!theme())
        return;
    // Pixmaps are requested at size times the device pixel ratio: 30×30 at ratio 2 gives 60×60, so
    // icons stay sharp on dense screens.
    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < m_cards.size(); ++i) {
        m_cardIcons[i]->setPixmap(themedIcon(kCardIcons[i], theme()->color(ColorRole::primary)).pixmap(QSize(30, 30) * dpr));
        // The chevron label is found by the object name given to it in the constructor.
        m_cards[i]->findChild<QLabel *>(u"chevron"_s)
            ->setPixmap(themedIcon(IconName::chevronRight, theme()->color(ColorRole::onSurfaceVariant))
                            .pixmap(QSize(18, 18) * dpr));
    }
}

} // namespace lumedra
