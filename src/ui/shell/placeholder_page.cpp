// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/shell/placeholder_page.h"

#include "ui/kit/theme.h"
#include "ui/kit/icons.h"
#include "ui/kit/top_bar.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Builds a centred column: an optional top bar, a stretch, the icon, the heading and the text,
// with twice the stretch below so the block sits above the middle. No text is set here; the
// closing retranslate() call fills every label, so construction and language changes go through
// one path.
PlaceholderPage::PlaceholderPage(const QString &titlePt, const QString &titleEn, AppLang lang, Theme *theme,
                                 std::function<void()> onBack, QWidget *parent)
    : Page(lang, theme, parent)
    , m_titlePt(titlePt)
    , m_titleEn(titleEn)
{
    setObjectName(u"placeholderPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only a page given a back callback gets a top bar. Otherwise m_bar stays null, and
    // retranslate checks for that before using it.
    if (onBack) {
        m_bar = new TopBar(theme, this);
        m_bar->setBackVisible(true);
        connect(m_bar, &TopBar::backRequested, this, [onBack] { onBack(); });
        layout->addWidget(m_bar);
    }
    auto *icon = new QLabel(this);
    icon->setAlignment(Qt::AlignCenter);
    // Without a theme the icon falls back to gray. The pixmap is asked for at 48×48 times the
    // device pixel ratio so it stays sharp on high-density screens.
    icon->setPixmap(themedIcon(IconName::info, theme ? theme->color(ColorRole::primary) : QColor(Qt::gray))
                        .pixmap(QSize(48, 48) * devicePixelRatioF()));
    m_heading = new QLabel(this);
    m_heading->setObjectName(u"placeholderTitle"_s);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setProperty("role", u"dialogTitle"_s);
    m_text = new QLabel(this);
    m_text->setObjectName(u"placeholderText"_s);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setProperty("role", u"muted"_s);
    m_text->setWordWrap(true);
    layout->addStretch(1);
    layout->addWidget(icon);
    layout->addSpacing(8);
    layout->addWidget(m_heading);
    layout->addWidget(m_text);
    layout->addStretch(2);
    retranslate();
}

// Rebuilds every visible text from the stored Portuguese/English title pair through _t, so a
// language switch needs no rebuild of the widgets.
void PlaceholderPage::retranslate()
{
    const QString title = _t(m_titlePt, m_titleEn);
    if (m_bar) {
        m_bar->setTitle(title);
        m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    }
    m_heading->setText(title);
    m_text->setText(_t(u"Esta página chega numa próxima versão do Lumedra."_s,
                       u"This page arrives in a later version of Lumedra."_s));
}

} // namespace lumedra
