// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "start_screen.h"

#include "app/lumedra_app.h"
#include "ui/kit/icons.h"
#include "ui/kit/language_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Language and theme come from the app at construction. m_app is held by reference, so the screen
// must not outlive the app.
StartScreen::StartScreen(LumedraApp &app, QWidget *parent)
    : Page(app.lang(), &app.theme(), parent)
    , m_app(app)
{
    setObjectName(u"startScreen"_s);

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    m_langPill = new LanguagePill(lang(), this);
    // The pill only requests a language; the app's setLang performs the switch, which the tests
    // show reaching every screen.
    connect(m_langPill, &LanguagePill::langRequested, &m_app, &LumedraApp::setLang);
    bar->addWidget(m_langPill);
    m_themeButton = new QToolButton(this);
    m_themeButton->setObjectName(u"themeButton"_s);
    m_themeButton->setIconSize(QSize(22, 22));
    connect(m_themeButton, &QToolButton::clicked, &m_app, &LumedraApp::toggleTheme);
    bar->addWidget(m_themeButton);

    m_title = new QLabel(u"Lumedra"_s, this);
    m_title->setObjectName(u"titleLabel"_s);
    QFont f = m_title->font();
    // The title is 2.2 times the inherited point size.
    f.setPointSizeF(f.pointSizeF() * 2.2);
    f.setWeight(QFont::Black);
    m_title->setFont(f);
    m_title->setAlignment(Qt::AlignCenter);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(u"subtitleLabel"_s);
    m_subtitle->setProperty("role", u"muted"_s);
    m_subtitle->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->addLayout(bar);
    layout->addStretch(1);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    layout->addStretch(2);

    // Both read widgets built above, so they may run only once all of them exist.
    retranslate();
    themeChanged();
}

void StartScreen::retranslate()
{
    // The pill is given the current language on each retranslate, so its text follows the switch.
    m_langPill->setLang(lang());
    m_subtitle->setText(_t(u"Gestão financeira dos seus clientes"_s, u"Financial management for your clients"_s));
    m_themeButton->setToolTip(_t(u"Claro/Escuro"_s, u"Light/Dark"_s));
}

void StartScreen::themeChanged()
{
    const QColor fg = theme()->color(ColorRole::onSurface);
    // A moon in the dark theme and a sun in the light one, both drawn in the onSurface colour,
    // which the pill's icon also takes.
    m_themeButton->setIcon(themedIcon(theme()->isDark() ? IconName::moon : IconName::sun, fg));
    m_langPill->setIconColor(fg);
    update();
}

} // namespace lumedra
