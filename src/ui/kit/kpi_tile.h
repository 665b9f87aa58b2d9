// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QFrame>

class QLabel;

namespace lumedra {

/// Meaning of a figure's colour: none (plain), good, warning, bad, or info (accent).
enum class KpiFlag { none, good, warning, bad, info };

/**
 * One key figure: title, the value text as the page formatted it, an optional subtitle and an
 * optional change line. A flag colours the value's accent; the change line has its own flag.
 * Labels: "kpiTitle", "kpiValue", "kpiSubtitle", "kpiChange".
 */
class KpiTile final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KpiTile)

public:
    explicit KpiTile(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setValue(const QString &value);
    void setSubtitle(const QString &subtitle);
    /// An empty text hides the change line.
    void setChange(const QString &change, KpiFlag flag = KpiFlag::none);
    void setFlag(KpiFlag flag);
    /// Whether the texts can be selected with the mouse (default). A selectable label keeps a
    /// text document of its own, so a page showing dozens of tiles turns it off.
    void setTextSelectable(bool selectable);

    QString title() const;
    QString value() const;
    KpiFlag flag() const { return m_flag; }

private:
    QLabel *m_title;
    QLabel *m_value;
    QLabel *m_subtitle;
    QLabel *m_change;
    KpiFlag m_flag = KpiFlag::none;
    KpiFlag m_changeFlag = KpiFlag::none;
};

/// The style-sheet name of a flag ("none", "good", …).
QString kpiFlagName(KpiFlag flag);

} // namespace lumedra
