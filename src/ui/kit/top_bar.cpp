// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/top_bar.h"

#include "ui/kit/theme_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// m_binding is declared first, so it is built before the children. Its callback reaches m_back and
// the icon buttons, but ThemeBinding's constructor only connects and never runs the callback. The
// first call is the explicit applyTheme at the end, after every child exists.
TopBar::TopBar(Theme *theme, QWidget *parent)
    : QFrame(parent)
    , m_binding(new ThemeBinding(this, theme, [this] { applyTheme(); }))
    , m_layout(new QHBoxLayout(this))
    , m_back(new QToolButton(this))
    , m_title(new QLabel(this))
{
    // The "kit" property is a dynamic property that style-sheet selectors can match.
    // WA_StyledBackground lets the QFrame paint whatever background such a sheet gives it.
    setProperty("kit", u"topBar"_s);
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    // There are no top or bottom margins, so the fixed 58 height is shared only by the row, which
    // centres its widgets vertically.
    m_layout->setContentsMargins(12, 0, 12, 0);
    m_layout->setSpacing(8);

    m_back->setObjectName(u"backButton"_s);
    m_back->setIconSize(QSize(22, 22));
    m_back->setFocusPolicy(Qt::StrongFocus);
    m_back->setCursor(Qt::PointingHandCursor);
    // The back button starts hidden, and setBackVisible shows it.
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, &TopBar::backRequested);
    auto *backShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    backShortcut->setContext(Qt::WindowShortcut);
    connect(backShortcut, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the bar, not the button, so it checks visibility itself. With a
        // hidden back button, or a hidden bar, Alt+Left emits nothing.
        if (m_back->isVisible())
            Q_EMIT backRequested();
    });

    m_title->setObjectName(u"topBarTitle"_s);
    m_title->setProperty("role", u"topBarTitle"_s);
    // Plain text makes a title that holds markup characters appear literally.
    m_title->setTextFormat(Qt::PlainText);

    m_layout->addWidget(m_back);
    m_layout->addWidget(m_title);
    // Here the index is 2 (back button and title), which is where the stretch goes next.
    // addLeading inserts at this index, so leading widgets land before the stretch. For example, a
    // chip goes in at 2, the index becomes 3, and the stretch moves to 3.
    m_leadingEnd = m_layout->count();
    m_layout->addStretch(1);
    applyTheme();
}

void TopBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString TopBar::title() const
{
    return m_title->text();
}

void TopBar::setBackVisible(bool visible)
{
    m_back->setVisible(visible);
}

void TopBar::setBackToolTip(const QString &toolTip)
{
    m_back->setToolTip(toolTip);
    m_back->setAccessibleName(toolTip);
}

void TopBar::addLeading(QWidget *widget)
{
    // The post-increment places the next leading widget after this one, so they keep the order
    // they were added in.
    m_layout->insertWidget(m_leadingEnd++, widget);
}

void TopBar::addTrailing(QWidget *widget)
{
    // Appended after the stretch, trailing widgets sit at the right in call order, and
    // m_leadingEnd stays valid.
    m_layout->addWidget(widget);
}

QToolButton *TopBar::addIconAction(IconName icon, const QString &toolTip, const QString &objectName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setIconSize(QSize(22, 22));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    m_iconActions.append({button, icon});
    addTrailing(button);
    // Every icon is redrawn, not only the new one. The button gets its first icon here.
    applyTheme();
    return button;
}

void TopBar::setActionIcon(QToolButton *action, IconName icon)
{
    // An action not made by addIconAction matches no entry; only the redraw below then happens.
    for (auto &entry : m_iconActions)
        if (entry.first == action)
            entry.second = icon;
    applyTheme();
}

void TopBar::applyTheme()
{
    // Every icon, back arrow included, is tinted with the onSurface colour of the theme or
    // fallback scheme.
    const QColor c = m_binding->color(ColorRole::onSurface);
    m_back->setIcon(themedIcon(IconName::arrowBack, c));
    for (const auto &entry : m_iconActions)
        entry.first->setIcon(themedIcon(entry.second, c));
}

} // namespace lumedra
