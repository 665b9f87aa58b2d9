// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/card.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/choice_chip_group.h"
#include "ui/kit/kpi_tile.h"
#include "ui/kit/message_bar.h"
#include "ui/kit/money_field.h"
#include "ui/kit/navigation_rail.h"
#include "ui/kit/password_field.h"
#include "ui/kit/percent_field.h"
#include "ui/kit/section_card.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/top_bar.h"
#include "core/common/number_format.h"
#include "gui_test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {
namespace {

using test::child;
using test::waitUntil;

/// A shown top-level window hosting the widget under test.
class KitTest : public ::testing::Test
{
protected:
    // Runs before each test: it names the host window, gives it a fixed 800x600 size and attaches
    // the vertical layout that every test adds its widget to.
    void SetUp() override
    {
        window.setObjectName(u"testWindow"_s);
        window.resize(800, 600);
        // The layout is parented to the window, so it and every widget added to it are destroyed
        // with the window at the end of the test.
        layout = new QVBoxLayout(&window);
    }

    // Shows the window and waits until it is exposed, so mouse and key events sent afterwards
    // reach visible, laid-out widgets. An ASSERT inside a void helper returns only from the
    // helper, so a failure is recorded but the calling test keeps running.
    void showWindow()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    /// The most saturated/opaque colour an icon draws with (its stroke colour).
    static QColor iconColor(const QIcon &icon)
    {
        // Renders the icon at 48x48 and scans row by row from the top-left corner, returning the
        // first fully opaque pixel. Antialiased edge pixels have alpha below 255 and are skipped.
        // An icon with no opaque pixel yields a default-constructed, invalid QColor.
        const QImage img = icon.pixmap(QSize(48, 48)).toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.alpha() == 255)
                    return c;
            }
        return {};
    }

    // A fixture member, so a fresh window is built for each test and destroyed after it together
    // with every widget parented into it.
    QWidget window;
    QVBoxLayout *layout = nullptr;
    // Each test gets a fresh theme in its default mode; the rail test expects that mode's colours
    // to differ from the light mode's.
    Theme theme;
};

TEST_F(KitTest, passwordEyeShowsAndHidesTheTextWithTheMatchingIcon)
{
    auto *field = new PasswordField(&theme, AppLang::en);
    layout->addWidget(field);
    showWindow();
    // Typed key by key and with a leading space, so the later text check shows that toggling
    // leaves the text untouched, spaces included.
    QTest::keyClicks(field, u" secret"_s);
    // Looked up by object name under the window, because the eye is an internal child of the
    // field.
    auto *eye = child<QToolButton>(&window, u"passwordEyeButton"_s);
    ASSERT_TRUE(eye);

    // Masked at first, with the open eye.
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    // The eyeState property names the icon shown: "eye" while the text is masked, "eyeOff" while
    // it is revealed.
    EXPECT_EQ(eye->property("eyeState").toString(), u"eye"_s);
    EXPECT_EQ(eye->toolTip(), u"Show"_s);

    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eye->property("eyeState").toString(), u"eyeOff"_s);
    EXPECT_EQ(eye->toolTip(), u"Hide"_s);

    // From the keyboard, inside the field.
    QTest::keyClick(field, Qt::Key_F8, Qt::AltModifier);
    // Alt+F8 sent to the field itself toggles back to masked without using the mouse.
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->text(), u" secret"_s);

    // The language change retranslates the tooltip for the current state; the field is masked
    // again, so it reads the Portuguese for Show.
    field->setLang(AppLang::pt);
    EXPECT_EQ(eye->toolTip(), u"Mostrar"_s);
}

TEST_F(KitTest, busyButtonIgnoresASecondClickUntilTheActionEnds)
{
    auto *button = new BusyButton(u"Entrar"_s);
    button->setObjectName(u"signInButton"_s);
    button->setBusyText(u"Aguarda..."_s);
    layout->addWidget(button);
    showWindow();
    QSignalSpy triggered(button, &BusyButton::triggered);

    // A double click plus one more click, yet only one trigger is expected: the first press makes
    // the button busy and disabled, so the later presses are ignored.
    QTest::mouseDClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(button->isBusy());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), u"Aguarda..."_s);

    // A language change while busy keeps the busy text and applies on return.
    button->setIdleText(u"Sign in"_s);
    EXPECT_EQ(button->text(), u"Aguarda..."_s);
    // Leaving busy restores the latest idle text, including one set while busy, and enables the
    // button again.
    button->setBusy(false);
    EXPECT_EQ(button->text(), u"Sign in"_s);
    EXPECT_TRUE(button->isEnabled());

    // Space sent to the button triggers it a second time, which shows the busy state has fully
    // ended.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(triggered.count(), 2);
}

TEST_F(KitTest, busyScopeOutlivesItsButton)
{
    auto *button = new BusyButton(u"Go"_s);
    layout->addWidget(button);
    {
        // The scope marks the button busy for as long as the scope lives.
        BusyScope scope(button);
        EXPECT_TRUE(button->isBusy());
        delete button; // the page closed while the action was running
    }
    // Reaching this point without a crash is the check: the scope's end must cope with a button
    // that was already deleted.
    SUCCEED();
}

TEST_F(KitTest, toastReplacesTheVisibleNoticeAndClosesByItself)
{
    auto *page = new QWidget;
    layout->addWidget(page);
    showWindow();

    // The second toast below replaces this one, and the guard reports when this one is destroyed.
    MessageBar *first = MessageBar::showToast(page, u"Primeiro"_s, {.durationMs = 0});
    ASSERT_TRUE(first);
    QPointer<MessageBar> firstGuard(first);
    // Held by a guard: it closes by itself, possibly while the test waits below.
    QPointer<MessageBar> second = MessageBar::showToast(page, u"Segundo"_s, {.durationMs = 150});
    ASSERT_TRUE(second);
    // A page shows one bar at a time, and the newer notice is the one left visible.
    const QList<MessageBar *> visible = MessageBar::visibleBars(page);
    ASSERT_EQ(visible.size(), 1);
    EXPECT_EQ(visible.front()->text(), u"Segundo"_s);
    EXPECT_EQ(child<QLabel>(visible.front(), u"messageText"_s)->text(), u"Segundo"_s);
    // At the bottom of the window, inside it.
    EXPECT_GT(second->geometry().top(), window.height() / 2);
    EXPECT_LE(second->geometry().bottom(), window.height());

    // First waits for the replaced toast to be deleted, then for the timed toast to leave the
    // page. After that, the guard reads null because the bar deleted itself.
    waitUntil([&] { return firstGuard.isNull(); });
    waitUntil([&] { return MessageBar::visibleBars(page).isEmpty(); });
    EXPECT_TRUE(second.isNull()) << "a toast closes by itself";
}

TEST_F(KitTest, queuedNoticeWaitsForTheVisibleOneAndTheActionRuns)
{
    auto *page = new QWidget;
    layout->addWidget(page);
    showWindow();

    int actions = 0;
    // This toast carries an action button. The lambda captures the local counter by reference, so
    // the bar must not run it after the test has ended.
    MessageBar::showToast(page, u"A"_s, {.durationMs = 0, .actionText = u"Desfazer"_s, .action = [&] { ++actions; }});
    // B is queued rather than shown, because A is still visible.
    ASSERT_TRUE(MessageBar::enqueue(page, u"B"_s, {.durationMs = 0}));
    ASSERT_EQ(MessageBar::visibleBars(page).size(), 1);
    EXPECT_EQ(MessageBar::visibleBars(page).front()->text(), u"A"_s);

    // Clicking the action runs the callback once. The wait that follows expects A to close and the
    // queued B to become the single visible bar.
    QTest::mouseClick(child<QPushButton>(MessageBar::visibleBars(page).front(), u"messageAction"_s), Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    waitUntil([&] {
        const auto bars = MessageBar::visibleBars(page);
        return bars.size() == 1 && bars.front()->text() == u"B"_s;
    });
}

TEST_F(KitTest, noticeForAHiddenScreenShowsNothing)
{
    auto *page = new QWidget;
    layout->addWidget(page);
    // Window never shown.
    EXPECT_EQ(MessageBar::showToast(page, u"x"_s), nullptr);
    EXPECT_FALSE(MessageBar::enqueue(page, u"x"_s));
    // A null page also gives a null bar.
    EXPECT_EQ(MessageBar::showToast(nullptr, u"x"_s), nullptr);
}

TEST_F(KitTest, railSelectsByClickAndKeyboardAndRecoloursWithTheTheme)
{
    auto *rail = new NavigationRail(&theme);
    // Entries are indexed in the order they are added (0 home, 1 dashboard, 2 clients); the third
    // argument becomes the button's object name.
    rail->addEntry(IconName::house, u"Início"_s, u"navHome"_s);
    rail->addEntry(IconName::dashboard, u"Dashboard"_s, u"navDashboard"_s);
    rail->addEntry(IconName::people, u"Clientes"_s, u"navClients"_s);
    rail->setCurrentIndex(0);
    layout->addWidget(rail);
    showWindow();
    // The spy is attached after the initial setCurrentIndex(0), so that first selection is not
    // counted.
    QSignalSpy changed(rail, &NavigationRail::currentChanged);

    QTest::mouseClick(child<QToolButton>(&window, u"navClients"_s), Qt::LeftButton);
    EXPECT_EQ(rail->currentIndex(), 2);
    EXPECT_TRUE(rail->entryButton(2)->isChecked());
    EXPECT_FALSE(rail->entryButton(0)->isChecked());

    // Up from entry 2 moves to 1, End jumps to the last entry, and Down on the last entry does
    // nothing. With the click, that makes three emitted changes, because the no-op Down emits
    // none.
    QTest::keyClick(rail->entryButton(2), Qt::Key_Up);
    EXPECT_EQ(rail->currentIndex(), 1);
    QTest::keyClick(rail->entryButton(1), Qt::Key_End);
    EXPECT_EQ(rail->currentIndex(), 2);
    QTest::keyClick(rail->entryButton(2), Qt::Key_Down); // past the end: stays
    EXPECT_EQ(rail->currentIndex(), 2);
    EXPECT_EQ(changed.count(), 3);

    rail->setEntryLabel(2, u"Clients"_s);
    EXPECT_EQ(rail->entryButton(2)->text(), u"Clients"_s);

    // The selected entry's icon is drawn in the theme's on-secondary-container colour. After the
    // mode switch, the icon must be redrawn in the new mode's value, and the two colours must
    // differ.
    const QColor dark = iconColor(rail->entryButton(2)->icon());
    EXPECT_EQ(dark.rgb(), theme.color(ColorRole::onSecondaryContainer).rgb());
    theme.setMode(ThemeMode::light);
    const QColor light = iconColor(rail->entryButton(2)->icon());
    EXPECT_EQ(light.rgb(), theme.color(ColorRole::onSecondaryContainer).rgb());
    EXPECT_NE(dark.rgb(), light.rgb());
}

TEST_F(KitTest, sectionCardFoldsFromMouseAndKeyboard)
{
    auto *section = new SectionCard(&theme);
    section->setTitle(u"Resumo"_s);
    auto *inside = new QLabel(u"conteúdo"_s);
    section->contentLayout()->addWidget(inside);
    layout->addWidget(section);
    showWindow();
    auto *toggle = child<QToolButton>(section, u"sectionToggle"_s);
    ASSERT_TRUE(toggle);
    EXPECT_EQ(child<QLabel>(section, u"sectionTitle"_s)->text(), u"Resumo"_s);
    // The title label is found by its object name inside the card.
    QSignalSpy spy(section, &SectionCard::expandedChanged);

    // A mouse click collapses the section and hides the content; Space expands it again. Each
    // change emits once, so two in all.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(section->isExpanded());
    EXPECT_FALSE(inside->isVisible());
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(section->isExpanded());
    EXPECT_TRUE(inside->isVisible());
    EXPECT_EQ(spy.count(), 2);

    // Once the section is not collapsible, clicking the toggle leaves it expanded.
    section->setCollapsible(false);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(section->isExpanded());
}

TEST_F(KitTest, clickableCardAnswersMouseAndKeys)
{
    auto *card = new Card;
    card->setObjectName(u"yearTile"_s);
    card->setClickable(true);
    layout->addWidget(card);
    showWindow();
    QSignalSpy clicked(card, &Card::clicked);
    // On a clickable card, a mouse click, Return and Space each emit clicked once, three in all;
    // the keys are sent straight to the card.
    QTest::mouseClick(card, Qt::LeftButton);
    QTest::keyClick(card, Qt::Key_Return);
    QTest::keyClick(card, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 3);

    // A card left at its defaults is not clickable: a click emits nothing and the card takes no
    // keyboard focus.
    auto *plain = new Card;
    layout->addWidget(plain);
    QSignalSpy plainClicked(plain, &Card::clicked);
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_EQ(plainClicked.count(), 0);
    EXPECT_EQ(plain->focusPolicy(), Qt::NoFocus);
}

TEST_F(KitTest, choiceChipsKeepOneChoice)
{
    auto *group = new ChoiceChipGroup(&theme);
    group->addChip(u"Mês"_s, u"monthChip"_s);
    group->addChip(u"Ano"_s, u"yearChip"_s);
    group->addChip(u"Tudo"_s, u"allChip"_s);
    group->setCurrentIndex(0);
    layout->addWidget(group);
    showWindow();
    QSignalSpy changed(group, &ChoiceChipGroup::currentChanged);

    // A click picks the last chip, Left steps back one chip, and clicking the chosen chip again
    // changes nothing, so the spy counts two changes.
    QTest::mouseClick(child<ChoiceChip>(group, u"allChip"_s), Qt::LeftButton);
    EXPECT_EQ(group->currentIndex(), 2);
    EXPECT_FALSE(group->chip(0)->isChecked());
    QTest::keyClick(group->chip(2), Qt::Key_Left);
    EXPECT_EQ(group->currentIndex(), 1);
    EXPECT_TRUE(group->chip(1)->isChecked());
    // Clicking the chosen chip keeps it chosen.
    QTest::mouseClick(group->chip(1), Qt::LeftButton);
    EXPECT_TRUE(group->chip(1)->isChecked());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(KitTest, kpiTileShowsItsLinesAndFlags)
{
    auto *tile = new KpiTile;
    layout->addWidget(tile);
    showWindow();
    tile->setTitle(u"Faturação"_s);
    tile->setValue(u"1 234,00 €"_s);
    auto *change = child<QLabel>(tile, u"kpiChange"_s);
    auto *subtitle = child<QLabel>(tile, u"kpiSubtitle"_s);
    // The change and subtitle lines stay hidden until they are given text.
    EXPECT_FALSE(change->isVisible());
    EXPECT_FALSE(subtitle->isVisible());
    tile->setSubtitle(u"Mês 3"_s);
    // The change line and the tile carry separate flag properties. The change's flag is set
    // together with its text and the tile's flag by setFlag; each reads back as a lowercase name.
    tile->setChange(u"+12,0%"_s, KpiFlag::good);
    tile->setFlag(KpiFlag::bad);
    EXPECT_TRUE(change->isVisible());
    EXPECT_EQ(change->property("flag").toString(), u"good"_s);
    EXPECT_EQ(tile->property("flag").toString(), u"bad"_s);
    EXPECT_EQ(child<QLabel>(tile, u"kpiValue"_s)->text(), u"1 234,00 €"_s);
    // Empty change text hides the line again.
    tile->setChange({});
    EXPECT_FALSE(change->isVisible());
}

TEST_F(KitTest, statusBarShowsProgressOnlyWhileBusy)
{
    auto *status = new StatusBar;
    layout->addWidget(status);
    showWindow();
    // An empty status bar hides itself even inside a shown window.
    EXPECT_FALSE(status->isVisible());
    QSignalSpy action(status, &StatusBar::actionClicked);
    // The busy kind shows the bar together with its progress indicator.
    status->setStatus(StatusKind::busy, u"A guardar..."_s);
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(child<QProgressBar>(status, u"statusProgress"_s)->isVisible());
    // Any other kind hides the progress indicator, and the kind's name is exposed as the "kind"
    // property.
    status->setStatus(StatusKind::error, u"Erro"_s);
    status->setActionText(u"Detalhes"_s);
    EXPECT_FALSE(child<QProgressBar>(status, u"statusProgress"_s)->isVisible());
    EXPECT_EQ(status->property("kind").toString(), u"error"_s);
    QTest::mouseClick(child<QPushButton>(status, u"statusAction"_s), Qt::LeftButton);
    EXPECT_EQ(action.count(), 1);
    // Clearing the status hides the whole bar again.
    status->clear();
    EXPECT_FALSE(status->isVisible());
}

TEST_F(KitTest, topBarBackButtonAndIconActions)
{
    auto *bar = new TopBar(&theme);
    bar->setTitle(u"Cafe Sol • 2026"_s);
    // addIconAction returns the button it creates, so the caller can keep it and check its icon
    // later.
    QToolButton *themeButton = bar->addIconAction(IconName::moon, u"Claro/Escuro"_s, u"themeButton"_s);
    layout->addWidget(bar);
    // The stretch takes the window's spare height, so the bar keeps its own height for the kHeight
    // check.
    layout->addStretch();
    showWindow();
    QSignalSpy back(bar, &TopBar::backRequested);
    // The back button stays hidden until setBackVisible(true) is called.
    EXPECT_FALSE(child<QToolButton>(bar, u"backButton"_s)->isVisible());
    bar->setBackVisible(true);
    QTest::mouseClick(child<QToolButton>(bar, u"backButton"_s), Qt::LeftButton);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(child<QLabel>(bar, u"topBarTitle"_s)->text(), u"Cafe Sol • 2026"_s);
    // Icon actions are drawn in the theme's onSurface colour.
    EXPECT_EQ(iconColor(themeButton->icon()).rgb(), theme.color(ColorRole::onSurface).rgb());
    EXPECT_EQ(bar->height(), TopBar::kHeight);
}

// One typed text and the value it should read as; nullopt means the text is not a number.
struct NumberCase {
    const char16_t *typed;
    std::optional<double> value;
};

TEST_F(KitTest, moneyFieldReadsWhatIsTypedAndRefusesLetters)
{
    auto *money = new MoneyField;
    money->setObjectName(u"amountEdit"_s);
    layout->addWidget(money);
    showWindow();
    // Space-grouped text with a euro sign and dot-grouped text with a comma decimal both read as
    // numbers, while empty text and text with several dots do not.
    const NumberCase cases[] = {
        {u"1 234,56 €", 1234.56}, {u"-1500", -1500.0}, {u"12,5", 12.5}, {u"1.234,5", 1234.5},
        {u"", std::nullopt}, {u"1.2.3", std::nullopt},
    };
    for (const NumberCase &c : cases) {
        money->setText(QString::fromUtf16(c.typed));
        EXPECT_EQ(money->value(), c.value) << QString::fromUtf16(c.typed).toStdString();
    }
    money->clear();
    // Letters are dropped as they are typed, which leaves only the digits and the comma.
    QTest::keyClicks(money, u"12a3,4x"_s);
    EXPECT_EQ(money->text(), u"123,4"_s);
    // The spy is created after the typing above, so it counts only the next key. Its argument
    // carries the new optional value.
    QSignalSpy edited(money, &MoneyField::valueEdited);
    QTest::keyClicks(money, u"5"_s);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.front().front().value<std::optional<double>>(), 123.45);

    // What the field writes it reads back.
    for (double x : {0.0, 1234567.89, -1500.0, 0.5}) {
        // setValue writes the fmtEur form, and value() must parse that text back to within 1e-9,
        // for zero, a large amount, a negative and a fraction.
        money->setValue(x);
        EXPECT_EQ(money->text(), fmtEur(x));
        ASSERT_TRUE(money->value().has_value());
        EXPECT_NEAR(*money->value(), x, 1e-9);
    }
    money->clear();
    // With negatives disallowed, the minus key is dropped.
    money->setAllowNegative(false);
    QTest::keyClicks(money, u"-7"_s);
    EXPECT_EQ(money->text(), u"7"_s);
}

TEST_F(KitTest, percentFieldClampsAndHonoursWholeNumbers)
{
    auto *pct = new PercentField;
    layout->addWidget(pct);
    showWindow();
    // Without a range the value keeps its sign. The value is read from the formatted text, so
    // -3.456 comes back as -3.46.
    pct->setValue(-3.456);
    EXPECT_EQ(pct->text(), fmtPct(-3.456));
    EXPECT_NEAR(pct->value().value_or(0), -3.46, 1e-9);
    // After setRange(0, 100), text outside the range reads as the nearest bound: 150 gives 100 and
    // -4 gives 0.
    pct->setRange(0, 100);
    pct->setText(u"150"_s);
    EXPECT_EQ(pct->value(), 100.0);
    pct->setText(u"-4"_s);
    EXPECT_EQ(pct->value(), 0.0);
    // With whole numbers only, the comma key is dropped, so typing 4,5% leaves 45%.
    pct->setWholeNumbersOnly(true);
    pct->clear();
    QTest::keyClicks(pct, u"4,5%"_s);
    EXPECT_EQ(pct->text(), u"45%"_s);
    EXPECT_EQ(pct->value(), 45.0);
}

TEST(StyleSheet, CompactingKeepsTheSpacesThatCarryMeaning)
{
    // A readable sheet and the exact compact text expected from it.
    struct Case {
        const char16_t *sheet, *compact;
    };
    const Case cases[] = {
        { u"\nQLabel { color: #ff000000; }\n", u"QLabel{color:#ff000000;}" },
        // A value's parts and a descendant selector need their one space.
        { u"QFrame { border: 1px  solid #ff112233; padding: 4px 8px; }", u"QFrame{border:1px solid #ff112233;padding:4px 8px;}" },
        { u"QFrame[kit=\"statusBar\"]   QLabel { color: red; }", u"QFrame[kit=\"statusBar\"] QLabel{color:red;}" },
        // A selector's colons are not a declaration's.
        { u"QToolButton[kit=\"chip\"]:checked:hover ,\n QPushButton::menu-indicator { image: none; }",
          u"QToolButton[kit=\"chip\"]:checked:hover,QPushButton::menu-indicator{image:none;}" },
        // Quoted texts are copied as they stand.
        { u"QLabel { font-family: \"Deja Vu:  Sans\" ; } QFrame[kind='a  b'] { border: none; }",
          u"QLabel{font-family:\"Deja Vu:  Sans\";}QFrame[kind='a  b']{border:none;}" },
        { u"", u"" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(compactStyleSheet(QStringView(c.sheet)), QString::fromUtf16(c.compact)) << QString::fromUtf16(c.sheet).toStdString();
}

TEST(StyleSheet, TheCompactSheetDrawsTheKitExactlyAsTheReadableOne)
{
    Theme theme;
    QWidget window;
    window.setObjectName(u"rootWindow"_s);
    auto *layout = new QVBoxLayout(&window);
    // Sets each name/value pair on the widget as a string dynamic property and returns the widget,
    // so it can be created and added in one expression. The sheet's attribute selectors, such as
    // [kit="statusBar"], match these properties.
    const auto withProperties = [](QWidget *w, std::initializer_list<std::pair<const char *, const char *>> properties) {
        for (const auto &[name, value] : properties)
            w->setProperty(name, QString::fromUtf8(value));
        return w;
    };
    auto *card = new QFrame;
    withProperties(card, { { "kit", "card" }, { "tone", "primary" } });
    (new QVBoxLayout(card))->addWidget(new QLabel(u"Cartão"_s));
    layout->addWidget(card);
    auto *status = new QFrame;
    withProperties(status, { { "kit", "statusBar" }, { "kind", "error" } });
    auto *statusLayout = new QHBoxLayout(status);
    statusLayout->addWidget(new QLabel(u"Erro ao gravar"_s));
    auto *progress = new QProgressBar;
    progress->setValue(40);
    statusLayout->addWidget(progress);
    statusLayout->addWidget(new QPushButton(u"Repetir"_s));
    layout->addWidget(status);
    layout->addWidget(withProperties(new QPushButton(u"Tonal"_s), { { "variant", "tonal" } }));
    layout->addWidget(withProperties(new QPushButton(u"Outlined"_s), { { "variant", "outlined" } }));
    layout->addWidget(withProperties(new QToolButton, { { "kit", "chip" }, { "tone", "secondary" } }));
    layout->addWidget(withProperties(new QLabel(u"12 345,00 €"_s), { { "kit", "kpiValue" }, { "flag", "good" } }));
    layout->addWidget(new QLineEdit(u"texto"_s));
    window.resize(420, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Applies the sheet to the whole application, processes events so the restyle and repaint take
    // place, then grabs the window as an image.
    const auto drawn = [&window](const QString &sheet) {
        qApp->setStyleSheet(sheet);
        QApplication::processEvents();
        return window.grab().toImage();
    };
    // Both modes are checked, because each mode produces its own sheet.
    for (const ThemeMode mode : { ThemeMode::dark, ThemeMode::light }) {
        theme.setMode(mode);
        const QString readable = theme.styleSheet();
        const QString compact = compactStyleSheet(readable);
        // Compaction must actually shorten the sheet; otherwise the image comparison would prove
        // nothing.
        ASSERT_LT(compact.size(), readable.size());
        const QImage expected = drawn(readable);
        EXPECT_TRUE(drawn(compact) == expected) << (mode == ThemeMode::dark ? "dark" : "light");
        // The comparison must see a difference the sheet makes.
        EXPECT_FALSE(drawn(QString()) == expected);
    }
    // Resets the application sheet so that later tests in the same process start unstyled.
    qApp->setStyleSheet(QString());
}

} // namespace
} // namespace lumedra
