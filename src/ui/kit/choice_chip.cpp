// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/choice_chip.h"

#include "ui/kit/icons.h"
#include "ui/kit/theme_binding.h"

#include <QKeyEvent>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// The binding is built in the initializer list, before the body runs, because the applyTheme call
// at the end of the constructor already reads its colour; the callback handed to it reruns
// applyTheme.
ChoiceChip::ChoiceChip(const QString &text, Theme *theme, QWidget *parent)
    : QToolButton(parent)
    , m_binding(new ThemeBinding(this, theme, [this] { applyTheme(); }))
{
    setProperty("kit", u"choiceChip"_s);
    setText(text);
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Each check or uncheck reruns applyTheme, and that is the only place where the check mark is
    // added or removed.
    connect(this, &QToolButton::toggled, this, [this] { applyTheme(); });
    applyTheme();
}

void ChoiceChip::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter click the chip, which toggles it and emits clicked; every other key keeps
    // QToolButton's handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void ChoiceChip::applyTheme()
{
    // An unchecked chip gets a null QIcon, so the check mark shows only while the chip is chosen.
    setIcon(isChecked() ? themedIcon(IconName::check, m_binding->color(ColorRole::onSecondaryContainer)) : QIcon());
}

} // namespace lumedra
