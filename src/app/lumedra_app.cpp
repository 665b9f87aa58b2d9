// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/lumedra_app.h"

#include "ui/kit/page.h"

#include <QApplication>
#include <QScreen>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

LumedraApp::LumedraApp(ScreenFactory screenFactory, QObject *parent)
    : QObject(parent)
{
    // The toolkit's own texts (standard dialog buttons) stay in US English; ours follow AppLang.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    m_window = new QWidget;
    m_window->setObjectName(u"rootWindow"_s);
    m_window->setWindowTitle(u"Lumedra"_s);
    // A laptop's 1280×800 screen, less its panels, must show the whole window, footer included.
    const QSize room = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry().size()
                                                        : QSize(1280, 820);
    m_window->setMinimumSize(QSize(900, 600).boundedTo(room));
    m_window->resize(QSize(1280, 820).boundedTo(room));
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    applyTheme();
    if (screenFactory)
        layout->addWidget(screenFactory(*this, m_window));
}

void LumedraApp::restoreWindowGeometry(const QSettings &settings)
{
    const QByteArray saved = settings.value(u"window/geometry"_s).toByteArray();
    // restoreGeometry() moves a window that would fall off the screens back onto one.
    if (m_window && !saved.isEmpty())
        m_window->restoreGeometry(saved);
}

void LumedraApp::saveWindowGeometry(QSettings &settings) const
{
    if (m_window)
        settings.setValue(u"window/geometry"_s, m_window->saveGeometry());
}

LumedraApp::~LumedraApp()
{
    delete m_window;
}

void LumedraApp::setLang(AppLang lang)
{
    if (lang == m_lang)
        return;
    m_lang = lang;
    if (m_window) {
        for (Page *page : m_window->findChildren<Page *>())
            page->setLang(lang);
    }
    Q_EMIT langChanged(lang);
}

void LumedraApp::toggleTheme()
{
    crossFade();
    m_theme.setMode(m_theme.isDark() ? ThemeMode::light : ThemeMode::dark);
    applyTheme();
    if (m_window) {
        for (Page *page : m_window->findChildren<Page *>())
            page->themeChanged();
    }
    Q_EMIT themeModeChanged(m_theme.mode());
}

void LumedraApp::applyTheme()
{
    qApp->setPalette(m_theme.palette());
    qApp->setStyleSheet(compactStyleSheet(m_theme.styleSheet()));
}

void LumedraApp::crossFade()
{
    if (!m_window || !m_window->isVisible())
        return;
    // A snapshot of the old look laid over the window and faded out: the new colours appear
    // underneath without repainting every widget per animation step.
    auto *overlay = new QLabel(m_window);
    overlay->setObjectName(u"themeTransitionOverlay"_s);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setPixmap(m_window->grab());
    overlay->setGeometry(m_window->rect());
    auto *effect = new QGraphicsOpacityEffect(overlay);
    effect->setOpacity(1.0);
    overlay->setGraphicsEffect(effect);
    overlay->show();
    overlay->raise();
    auto *anim = new QPropertyAnimation(effect, "opacity", overlay);
    anim->setDuration(kThemeTransitionMs);
    anim->setStartValue(1.0);
    anim->setEndValue(0.0);
    anim->setEasingCurve(QEasingCurve::InOutQuad);
    connect(anim, &QPropertyAnimation::finished, overlay, &QObject::deleteLater);
    anim->start();
}

} // namespace lumedra
