// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/help/manual_bookmarks_dialog.h"

#include "ui/kit/button_variant.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Lays out a fixed-width column: the title, a muted line when there are no bookmarks, one flat
// button per chapter in the order given, then Close.
ManualBookmarksDialog::ManualBookmarksDialog(const QList<ManualNode> &bookmarked, AppLang lang, Theme *theme,
                                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"manualBookmarksDialog"_s);
    setWindowTitle(_t(lang, u"Favoritos"_s, u"Bookmarks"_s));
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(6);
    // The heading repeats the window title set above.
    auto *title = new QLabel(windowTitle(), this);
    title->setProperty("role", u"dialogTitle"_s);
    layout->addWidget(title);
    layout->addSpacing(6);
    if (bookmarked.isEmpty()) {
        auto *none = new QLabel(_t(lang, u"Ainda não guardaste capítulos."_s, u"No bookmarks yet."_s), this);
        none->setObjectName(u"manualBookmarksEmpty"_s);
        none->setProperty("role", u"muted"_s);
        layout->addWidget(none);
    }
    // The stars use the theme's tertiary colour, or the palette's window text when there is no
    // theme.
    const QColor star = theme ? theme->color(ColorRole::tertiary) : palette().color(QPalette::WindowText);
    for (const ManualNode &c : bookmarked) {
        auto *line = new QPushButton(themedIcon(IconName::starFilled, star), c.title, this);
        line->setObjectName(u"bookmarkDialogLine_"_s + c.id);
        line->setFlat(true);
        line->setStyleSheet(u"text-align: left;"_s);
        // Each button captures its own chapter id by value. A click stores that id and accepts the
        // dialog, so chosenId is non-empty only after such a click.
        connect(line, &QPushButton::clicked, this, [this, id = c.id] {
            m_chosen = id;
            accept();
        });
        layout->addWidget(line);
    }
    layout->addSpacing(10);
    auto *buttons = new QDialogButtonBox(this);
    // Close has the reject role. It ends the dialog through reject() and leaves m_chosen empty.
    auto *close = buttons->addButton(_t(lang, u"Fechar"_s, u"Close"_s), QDialogButtonBox::RejectRole);
    close->setObjectName(u"manualBookmarksClose"_s);
    setButtonVariant(close, ButtonVariant::text);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace lumedra
