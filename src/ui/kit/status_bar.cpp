// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/status_bar.h"

#include "ui/kit/button_variant.h"
#include "ui/kit/theme_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Gives the "kind" property value the style sheet selects on; a value outside the enum falls
// through to "info".
QString kindName(StatusKind kind)
{
    switch (kind) {
    case StatusKind::info: return u"info"_s;
    case StatusKind::busy: return u"busy"_s;
    case StatusKind::success: return u"success"_s;
    case StatusKind::error: return u"error"_s;
    }
    return u"info"_s;
}

} // namespace

StatusBar::StatusBar(QWidget *parent)
    : QFrame(parent)
    , m_text(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_action(new QPushButton(this))
{
    setProperty("kit", u"statusBar"_s);
    // The initial kind is set as a property so the strip's style rules match before the first
    // setStatus.
    setProperty("kind", kindName(m_kind));
    // Lets the style sheet paint the strip's own background and rounded corners.
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 8, 8, 8);
    outer->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_text->setObjectName(u"statusText"_s);
    m_text->setProperty("kit", u"statusText"_s);
    // Plain text keeps a status message from being read as rich-text markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_action->setObjectName(u"statusAction"_s);
    setButtonVariant(m_action, ButtonVariant::text);
    m_action->hide();
    // The strip forwards the click as actionClicked, so callers never touch the button itself.
    connect(m_action, &QPushButton::clicked, this, &StatusBar::actionClicked);
    row->addWidget(m_text, 1);
    row->addWidget(m_action);
    outer->addLayout(row);
    m_progress->setObjectName(u"statusProgress"_s);
    // A range of 0 to 0 makes the progress bar indeterminate, a moving line with no value.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->hide();
    outer->addWidget(m_progress);
    // The strip starts hidden and shows only once setStatus is called.
    hide();
}

void StatusBar::setStatus(StatusKind kind, const QString &text)
{
    m_kind = kind;
    m_text->setText(text);
    // The progress line shows only while busy; every other kind hides it.
    m_progress->setVisible(kind == StatusKind::busy);
    // Qt does not re-evaluate property selectors when a dynamic property changes, hence the
    // repolish of both the strip and its label.
    setProperty("kind", kindName(kind));
    repolish(this);
    repolish(m_text);
    show();
}

void StatusBar::clear()
{
    // Kind, text and action are kept, so text() still returns the last message after clear.
    m_progress->hide();
    hide();
}

QString StatusBar::text() const
{
    return m_text->text();
}

void StatusBar::setActionText(const QString &text)
{
    m_action->setText(text);
    // The button's visibility follows its text, so an empty text removes it from the row.
    m_action->setVisible(!text.isEmpty());
}

} // namespace lumedra
