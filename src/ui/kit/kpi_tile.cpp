// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/kpi_tile.h"

#include "ui/kit/theme_binding.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// The returned names are written into "flag" properties, where style sheets can match them.
QString kpiFlagName(KpiFlag flag)
{
    switch (flag) {
    case KpiFlag::none: return u"none"_s;
    case KpiFlag::good: return u"good"_s;
    case KpiFlag::warning: return u"warning"_s;
    case KpiFlag::bad: return u"bad"_s;
    case KpiFlag::info: return u"info"_s;
    }
    // Reached only for a value outside the five enum cases, which then falls back to "none".
    return u"none"_s;
}

KpiTile::KpiTile(QWidget *parent)
    : QFrame(parent)
    , m_title(new QLabel(this))
    , m_value(new QLabel(this))
    , m_subtitle(new QLabel(this))
    , m_change(new QLabel(this))
{
    setProperty("kit", u"kpiTile"_s);
    // The tile starts with the "none" flag, so style rules keyed on the flag apply before any
    // setFlag call.
    setProperty("flag", kpiFlagName(m_flag));
    // WA_StyledBackground lets the style sheet paint this frame's background.
    setAttribute(Qt::WA_StyledBackground);
    setMinimumWidth(150);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(2);
    // Each label gets its name both as object name and as "kit" property; plain text shows any
    // markup in a value literally, and mouse selection is on by default.
    const auto init = [](QLabel *label, const QString &name) {
        label->setObjectName(name);
        label->setProperty("kit", name);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    };
    init(m_title, u"kpiTitle"_s);
    init(m_value, u"kpiValue"_s);
    init(m_subtitle, u"kpiSubtitle"_s);
    init(m_change, u"kpiChange"_s);
    m_title->setWordWrap(true);
    m_subtitle->setWordWrap(true);
    // Subtitle and change line start hidden and appear only once they are given non-empty text.
    m_subtitle->hide();
    m_change->hide();
    // The change label starts flagged "none", the same as m_changeFlag's initial value, which
    // setChange compares against.
    m_change->setProperty("flag", kpiFlagName(KpiFlag::none));
    layout->addWidget(m_title);
    layout->addWidget(m_value);
    layout->addWidget(m_subtitle);
    layout->addWidget(m_change);
    layout->addStretch(1);
}

void KpiTile::setTitle(const QString &title)
{
    m_title->setText(title);
}

void KpiTile::setValue(const QString &value)
{
    m_value->setText(value);
}

void KpiTile::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    // Empty text hides the label, so an absent subtitle takes no space in the layout.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void KpiTile::setChange(const QString &change, KpiFlag flag)
{
    // The text and its visibility are updated on every call, even when the flag is unchanged.
    m_change->setText(change);
    m_change->setVisible(!change.isEmpty());
    // Restyling is the costly part of an update: only when the colour changes.
    if (flag == m_changeFlag)
        return;
    m_changeFlag = flag;
    m_change->setProperty("flag", kpiFlagName(flag));
    repolish(m_change);
}

void KpiTile::setTextSelectable(bool selectable)
{
    // Turning selection off sets NoTextInteraction on all four labels; turning it on restores the
    // constructor's mouse selection.
    const Qt::TextInteractionFlags flags = selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction;
    for (QLabel *label : {m_title, m_value, m_subtitle, m_change})
        label->setTextInteractionFlags(flags);
}

void KpiTile::setFlag(KpiFlag flag)
{
    // An unchanged flag returns early, which skips both property writes and both repolish calls.
    if (flag == m_flag)
        return;
    m_flag = flag;
    setProperty("flag", kpiFlagName(flag));
    repolish(this);
    // The value label carries the same flag as the tile, so the style can colour the figure apart
    // from the frame.
    m_value->setProperty("flag", kpiFlagName(flag));
    repolish(m_value);
}

QString KpiTile::title() const
{
    return m_title->text();
}

QString KpiTile::value() const
{
    return m_value->text();
}

} // namespace lumedra
