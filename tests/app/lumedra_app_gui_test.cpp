// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/lumedra_app.h"
#include "start_screen.h"
#include "ui/kit/language_pill.h"

#include "support/gui_test_helpers.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// A second screen with typed input, to show a rebuild keeps what the user typed.
class TypingPage final : public Page
{
public:
    // The label's text is set in retranslate and the edit's text is never touched, so after a
    // language change the label shows the rebuild reached this screen and the edit shows typed
    // input survived.
    TypingPage(AppLang lang, Theme *theme, QWidget *parent)
        : Page(lang, theme, parent)
    {
        setObjectName(u"typingPage"_s);
        m_label = new QLabel(this);
        m_label->setObjectName(u"typingLabel"_s);
        m_edit = new QLineEdit(this);
        m_edit->setObjectName(u"typingEdit"_s);
        retranslate();
    }

protected:
    // With the default Portuguese the tests expect the first text, "Nome"; with English, the
    // second.
    void retranslate() override { m_label->setText(_t(u"Nome"_s, u"Name"_s)); }

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};

std::unique_ptr<LumedraApp> makeApp()
{
    // The start screen is the root page, and a TypingPage is parented under it, so both are found
    // by object name from the window.
    return std::make_unique<LumedraApp>([](LumedraApp &app, QWidget *parent) -> Page * {
        auto *screen = new StartScreen(app, parent);
        new TypingPage(app.lang(), &app.theme(), screen);
        return screen;
    });
}

} // namespace

TEST(LumedraApp, StartsDarkAndPortugueseWithTitle)
{
    // Twice: nothing of a previous root's choices survives into a new start.
    for (int run = 0; run < 2; ++run) {
        // The first pass switches to English and the light theme before its app is destroyed, and
        // the second pass must still start Portuguese and dark.
        auto app = makeApp();
        EXPECT_EQ(app->window()->windowTitle(), u"Lumedra"_s);
        EXPECT_EQ(app->lang(), AppLang::pt);
        EXPECT_EQ(app->themeMode(), ThemeMode::dark);
        app->setLang(AppLang::en);
        app->toggleTheme();
    }
}

TEST(LumedraApp, TheWindowFitsItsScreenAndComesBackWhereItWas)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QTemporaryDir dir;
    QSettings settings(dir.filePath(u"lumedra.conf"_s), QSettings::IniFormat);
    {
        auto app = makeApp();
        QWidget *w = app->window();
        // The first start: the whole window fits, whatever the screen.
        EXPECT_LE(w->width(), room.width());
        EXPECT_LE(w->height(), room.height());
        // The settings file is still empty here, so restoring must leave the fitted size alone.
        app->restoreWindowGeometry(settings); // nothing kept yet: unchanged
        EXPECT_LE(w->height(), room.height());
        w->show();
        // A known offset from the available area's corner, checked after the restart.
        w->move(room.topLeft() + QPoint(20, 30));
        // The minimum size is a fixed, reachable size to compare after restoring.
        w->resize(w->minimumSize());
        app->saveWindowGeometry(settings);
    }
    auto again = makeApp();
    again->restoreWindowGeometry(settings);
    again->window()->show();
    // Geometry comes back only through the shared settings, since the first app is already
    // destroyed.
    EXPECT_EQ(again->window()->pos(), room.topLeft() + QPoint(20, 30));
    EXPECT_EQ(again->window()->size(), again->window()->minimumSize());
}

TEST(LumedraApp, LanguagePillRebuildsEveryScreenAndKeepsTypedInput)
{
    auto app = makeApp();
    app->window()->show();
    QWidget *root = app->window();
    auto *pill = child<LanguagePill>(root, u"languagePill"_s);
    auto *label = child<QLabel>(root, u"typingLabel"_s);
    auto *edit = child<QLineEdit>(root, u"typingEdit"_s);
    auto *subtitle = child<QLabel>(root, u"subtitleLabel"_s);
    ASSERT_TRUE(pill && label && edit && subtitle);

    EXPECT_EQ(pill->text(), u"PT"_s);
    EXPECT_EQ(pill->toolTip(), u"Mudar idioma"_s);
    EXPECT_EQ(label->text(), u"Nome"_s);
    const QString ptSubtitle = subtitle->text();
    QTest::keyClicks(edit, u"Cafe Sol"_s);

    QTest::mouseClick(pill, Qt::LeftButton);
    EXPECT_EQ(app->lang(), AppLang::en);
    EXPECT_EQ(pill->text(), u"EN"_s);
    EXPECT_EQ(pill->toolTip(), u"Change language"_s);
    EXPECT_EQ(label->text(), u"Name"_s);
    // Only that the subtitle changed is checked; its English wording is not.
    EXPECT_NE(subtitle->text(), ptSubtitle);
    EXPECT_EQ(edit->text(), u"Cafe Sol"_s);

    QTest::mouseClick(pill, Qt::LeftButton);
    EXPECT_EQ(app->lang(), AppLang::pt);
    EXPECT_EQ(label->text(), u"Nome"_s);
    // Switching back gives exactly the original Portuguese text.
    EXPECT_EQ(subtitle->text(), ptSubtitle);
}

TEST(LumedraApp, ThemeButtonSwitchesPaletteWithACrossFade)
{
    auto app = makeApp();
    app->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app->window()));
    auto *button = child<QToolButton>(app->window(), u"themeButton"_s);
    ASSERT_TRUE(button);
    const QColor darkWindow = qApp->palette().color(QPalette::Window);
    EXPECT_LT(darkWindow.lightnessF(), 0.2);
    EXPECT_EQ(button->toolTip(), u"Claro/Escuro"_s);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(app->themeMode(), ThemeMode::light);
    const QColor lightWindow = qApp->palette().color(QPalette::Window);
    EXPECT_GT(lightWindow.lightnessF(), 0.8);
    // The application palette's window colour equals the theme's surface role.
    EXPECT_EQ(lightWindow, app->theme().color(ColorRole::surface));
    // The old look fades out over the new one, then goes away.
    EXPECT_NE(app->window()->findChild<QLabel *>(u"themeTransitionOverlay"_s), nullptr);
    EXPECT_TRUE(waitUntil([&] { return !app->window()->findChild<QLabel *>(u"themeTransitionOverlay"_s); }, 2000));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(app->themeMode(), ThemeMode::dark);
    // Switching back restores exactly the original dark window colour.
    EXPECT_EQ(qApp->palette().color(QPalette::Window), darkWindow);
}
