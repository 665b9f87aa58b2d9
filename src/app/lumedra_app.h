// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/theme.h"
#include "core/common/app_lang.h"

#include <QObject>
#include <QPointer>
#include <QSettings>

#include <functional>

#include <QWidget>

namespace lumedra {

class Page;

/**
 * The root of the interface: owns the interface language (Portuguese at every start) and the
 * theme (dark at every start), neither persisted, and the main window with its one screen.
 */
class LumedraApp final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LumedraApp)

public:
    /// Builds the root's one screen for the given root; called once.
    using ScreenFactory = std::function<Page *(LumedraApp &app, QWidget *parent)>;

    static constexpr int kThemeTransitionMs = 200;

    explicit LumedraApp(ScreenFactory screenFactory, QObject *parent = nullptr);
    ~LumedraApp() override;

    AppLang lang() const { return m_lang; }
    Theme &theme() { return m_theme; }
    ThemeMode themeMode() const { return m_theme.mode(); }

    /// The main window ("Lumedra"), created hidden, at most as large as its screen's free area.
    QWidget *window() const { return m_window; }

    /// Puts the window where saveWindowGeometry() left it in @p settings, kept inside the
    /// screens as they are now; without a record the window keeps its first size.
    void restoreWindowGeometry(const QSettings &settings);
    void saveWindowGeometry(QSettings &settings) const;

    /// Switches dark/light with a short cross-fade and rebuilds every screen's colours.
    void toggleTheme();

    /// Sets the interface language and rebuilds every screen's texts.
    void setLang(AppLang lang);

Q_SIGNALS:
    void langChanged(lumedra::AppLang lang);
    void themeModeChanged(lumedra::ThemeMode mode);

private:
    void applyTheme();
    void crossFade();

    AppLang m_lang = AppLang::pt;
    Theme m_theme;
    QPointer<QWidget> m_window;
};

} // namespace lumedra
