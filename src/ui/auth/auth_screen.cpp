// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/auth/auth_screen.h"

#include "ui/shell/app_context.h"
#include "ui/auth/auth_login_form.h"
#include "ui/auth/auth_signup_form.h"
#include "ui/kit/theme.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/icons.h"
#include "ui/kit/language_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {
// Upper bound on the card's width; the constructor also sets a lower bound of 320, so the card is
// always between 320 and 420 wide.
constexpr int kCardMaxWidth = 420;
// Width of the box the logo image is scaled into, before the device pixel ratio is applied in
// updateLogo.
constexpr int kLogoWidth = 340;

} // namespace

// The widget tree is this → scroll area → canvas → centring row → card → card body, and the body
// holds everything the user sees, top to bottom.
AuthScreen::AuthScreen(AppContext &ctx, AppLang lang, std::function<void(AppLang)> setLang,
                       std::function<void()> onSignedIn, std::function<void(bool)> holdGate, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
{
    setObjectName(u"authScreen"_s);

    // The scroll area keeps the whole card reachable when the window is shorter than the card, for
    // example when the nine-field sign-up form is shown.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"authScroll"_s);
    // With a resizable widget the canvas follows the viewport size, which lets the stretches in
    // its layout centre the card.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *canvas = new QWidget(scroll);
    canvas->setObjectName(u"authCanvas"_s);
    canvas->setProperty("surface", true);
    scroll->setWidget(canvas);

    auto *card = new Card(canvas);
    card->setObjectName(u"authCard"_s);
    card->setMaximumWidth(kCardMaxWidth);
    card->setMinimumWidth(320);
    // Expanding lets the card widen up to its 420 cap. Maximum keeps it from growing taller than
    // its content asks for.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    QVBoxLayout *body = card->body();
    body->setContentsMargins(28, 20, 28, 24);
    body->setSpacing(10);

    auto *pillRow = new QHBoxLayout;
    // The leading stretch pushes the language pill to the right edge of the card.
    pillRow->addStretch(1);
    m_langPill = new LanguagePill(lang, card);
    connect(m_langPill, &LanguagePill::langRequested, this, [setLang](AppLang l) {
        // An empty setLang function turns pill requests into no-ops instead of a call on an empty
        // std::function.
        if (setLang)
            setLang(l);
    });
    pillRow->addWidget(m_langPill);
    body->addLayout(pillRow);

    // Left without a pixmap here; updateLogo fills it once the real window height is known.
    m_logo = new QLabel(card);
    m_logo->setObjectName(u"authLogo"_s);
    m_logo->setAlignment(Qt::AlignCenter);
    body->addWidget(m_logo);

    m_title = new QLabel(u"Lumedra"_s, card);
    m_title->setObjectName(u"authTitle"_s);
    m_title->setAlignment(Qt::AlignCenter);
    QFont tf = m_title->font();
    // The title gets twice the default point size of the label font.
    tf.setPointSizeF(tf.pointSizeF() * 2.0);
    tf.setWeight(QFont::Black);
    m_title->setFont(tf);
    body->addWidget(m_title);

    m_modeLine = new QLabel(card);
    m_modeLine->setObjectName(u"authModeLine"_s);
    m_modeLine->setAlignment(Qt::AlignCenter);
    m_modeLine->setProperty("role", u"muted"_s);
    QFont mf = m_modeLine->font();
    mf.setPointSizeF(mf.pointSizeF() * 1.15);
    mf.setWeight(QFont::DemiBold);
    m_modeLine->setFont(mf);
    body->addWidget(m_modeLine);
    body->addSpacing(6);

    // Both forms stay alive so each keeps what was typed into it; only one is shown. The
    // sign-up form is made the first time it is asked for, not at every start.
    m_login = new AuthLoginForm(ctx, lang, std::move(onSignedIn), std::move(holdGate), card);
    // The body layout is kept so that signupForm can later insert the sign-up form into the same
    // slot, right after the login form.
    m_formLayout = body;
    body->addWidget(m_login);

    m_modeLink = new QPushButton(card);
    m_modeLink->setObjectName(u"authModeLink"_s);
    setButtonVariant(m_modeLink, ButtonVariant::text);
    m_modeLink->setCursor(Qt::PointingHandCursor);
    // Each click flips the mode. The first switch to sign-up creates the sign-up form through
    // setSignInMode.
    connect(m_modeLink, &QPushButton::clicked, this, [this] { setSignInMode(!m_signInMode); });
    body->addWidget(m_modeLink, 0, Qt::AlignHCenter);

    auto *canvasLayout = new QVBoxLayout(canvas);
    canvasLayout->setContentsMargins(24, 24, 24, 24);
    canvasLayout->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // The stretch factors 1:10:1 give the card most of the spare width, but it stops at 420. For
    // example, on a canvas 1000 wide (952 inside the margins) the card is 420 and the two side
    // stretches share the remaining 532 equally, which keeps the card centred.
    row->addWidget(card, 10);
    row->addStretch(1);
    canvasLayout->addLayout(row);
    canvasLayout->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The Tab order runs from the pill into the login form. signupForm later chains the sign-up
    // form after the login form.
    setTabOrder(m_langPill, m_login);
    retranslate();
    // Run during construction while the widget is still hidden, so this only sets the pill colour
    // and clears the logo height; the logo itself is drawn by the first resizeEvent.
    themeChanged();
}

AuthSignupForm *AuthScreen::signupForm()
{
    if (!m_signup) {
        // Parented to the login form's parent (the card) and hidden before it is inserted, so it
        // never appears alongside the login form.
        m_signup = new AuthSignupForm(m_ctx, lang(), m_login->parentWidget());
        m_signup->hide();
        // After a successful sign-up the screen returns to sign-in with the new e-mail filled in
        // and the focus on the password.
        connect(m_signup, &AuthSignupForm::signedUp, this, [this](const QString &email) {
            setSignInMode(true);
            m_login->prefillEmail(email);
        });
        m_formLayout->insertWidget(m_formLayout->indexOf(m_login) + 1, m_signup);
        setTabOrder(m_login, m_signup);
    }
    return m_signup;
}

void AuthScreen::setSignInMode(bool signIn)
{
    m_signInMode = signIn;
    // Switching to sign-in uses m_signup as it stands, which may be null, so only a switch to
    // sign-up ever creates the form.
    AuthSignupForm *signup = signIn ? m_signup : signupForm();
    m_login->setVisible(signIn);
    if (signup)
        signup->setVisible(!signIn);
    // Updates the mode line and the mode link to match the new m_signInMode.
    retranslate();
    (signIn ? static_cast<Page *>(m_login) : signup)->setFocus();
}

void AuthScreen::retranslate()
{
    m_langPill->setLang(lang());
    // The mode line and the link always name opposite actions: in sign-in mode the link offers
    // account creation, and in sign-up mode it offers sign-in.
    m_modeLine->setText(m_signInMode ? _t(u"Entrar"_s, u"Sign in"_s) : _t(u"Criar conta"_s, u"Create account"_s));
    m_modeLink->setText(m_signInMode ? _t(u"Ainda não tens conta? Criar"_s, u"No account yet? Create one"_s)
                                     : _t(u"Já tens conta? Entrar"_s, u"Already have an account? Sign in"_s));
}

void AuthScreen::themeChanged()
{
    m_langPill->setIconColor(theme()->color(ColorRole::onSurface));
    // Clearing the cached height forces the next updateLogo to rebuild the pixmap, because the
    // fallback icon's colour depends on the theme.
    m_logoHeight = 0;
    // Before the first layout the height is a default one: the resize that precedes the first
    // frame sets the logo, so it is read once and at its real size.
    if (isVisible())
        updateLogo();
}

void AuthScreen::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    updateLogo();
}

void AuthScreen::updateLogo()
{
    // Two logo heights with a threshold at 780: a window 800 tall gets 230 and one 700 tall gets
    // 200. The early return skips rescaling on every resize that stays on the same side of the
    // threshold.
    const int h = height() >= 780 ? 230 : 200;
    if (h == m_logoHeight)
        return;
    m_logoHeight = h;
    m_logo->setFixedHeight(h);
    // The image is rendered at device pixels and then tagged with the ratio. At a ratio of 2, the
    // 340×230 box becomes 680×460 real pixels and still shows as 340×230.
    const qreal dpr = devicePixelRatioF();
    QPixmap pm = logoPixmap(QSize(kLogoWidth, h) * dpr);
    // logoPixmap returns a null pixmap when the packaged image can't be loaded, and that is the
    // only case where the icon is used.
    if (pm.isNull()) {
        // The bank-building icon stands in for a missing logo.
        pm = themedIcon(IconName::bank, theme()->color(ColorRole::primary)).pixmap(QSize(120, 120) * dpr);
    }
    pm.setDevicePixelRatio(dpr);
    m_logo->setPixmap(pm);
}

// Loads the image from the resource each call and fits it inside size while keeping its aspect
// ratio. It returns a null pixmap, not an icon, when loading fails.
QPixmap AuthScreen::logoPixmap(const QSize &size)
{
    QPixmap source(u":/assets/images/logo.png"_s);
    if (source.isNull())
        return {};
    return source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace lumedra
