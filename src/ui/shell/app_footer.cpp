// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/shell/app_footer.h"

#include "storage/build_info.h"
#include "storage/remote_build_info.h"
#include "ui/kit/theme.h"
#include "ui/kit/theme_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString formatFooterTime(const QDateTime &local)
{
    // The time is formatted in whatever time spec the QDateTime carries; nothing is converted
    // here.
    return local.toString(u"dd/MM/yyyy HH:mm"_s);
}

QString buildInfoLine(const QString &version, const std::optional<QDateTime> &builtAt)
{
    // An empty version still gives "v", with no placeholder, unlike the server line.
    QString line = u"v"_s + version;
    // A missing or invalid time drops the " • time" part entirely. For example, "1.4.2" with a
    // valid time gives "v1.4.2 • 07/03/2026 14:05", and without a time it gives "v1.4.2".
    if (builtAt && builtAt->isValid())
        line += u" • "_s + formatFooterTime(*builtAt);
    return line;
}

QString remoteInfoLine(const QString &version, const std::optional<QDateTime> &modifiedAt)
{
    // An empty feed version is shown as "?", so the line reads "Servidor: v?".
    QString line = u"Servidor: v"_s + (version.isEmpty() ? u"?"_s : version);
    if (modifiedAt && modifiedAt->isValid())
        line += u" • "_s + formatFooterTime(*modifiedAt);
    return line;
}

AppFooter::AppFooter(Theme *theme, const QString &authorName, BuildInfoCache *buildInfo,
                     RemoteBuildInfoCache *remoteBuildInfo, QWidget *parent)
    : QFrame(parent)
    , m_buildInfo(buildInfo)
    , m_remote(remoteBuildInfo)
    , m_credit(u"Desenvolvido por %1 (2026)"_s.arg(authorName))
{
    setObjectName(u"appFooter"_s);
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_StyledBackground);
    m_creditLabel = new QLabel(this);
    m_creditLabel->setObjectName(u"footerCredit"_s);
    m_creditLabel->setMinimumWidth(80);
    // The Ignored horizontal policy keeps a long credit from forcing the footer wider. The label
    // takes what the layout gives it, never below 80, and elideCredit fits the text to that width.
    m_creditLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The tooltip keeps the full credit for when the label shows it cut.
    m_creditLabel->setToolTip(m_credit);
    m_localLine = new QLabel(this);
    m_localLine->setObjectName(u"footerBuildLine"_s);
    m_localLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_remoteLine = new QLabel(this);
    m_remoteLine->setObjectName(u"footerServerLine"_s);
    m_remoteLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both build lines use 82 % of their label's point size.
    for (QLabel *l : {m_localLine, m_remoteLine}) {
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.82);
        l->setFont(f);
    }

    // The stretches above and below centre the two lines vertically within the fixed 52 height.
    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    right->addStretch(1);
    right->addWidget(m_localLine);
    right->addWidget(m_remoteLine);
    right->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 0, 18, 0);
    layout->addWidget(m_creditLabel, 1);
    layout->addSpacing(16);
    layout->addLayout(right);

    // applyTheme reads colours through m_binding, so the binding must exist before the applyTheme
    // call below.
    m_binding = new ThemeBinding(this, theme, [this] { applyTheme(); });
    // Without a cache there is no connection, and refresh shows the defaults.
    if (m_buildInfo)
        connect(m_buildInfo, &BuildInfoCache::changed, this, &AppFooter::refresh);
    if (m_remote)
        connect(m_remote, &RemoteBuildInfoCache::changed, this, &AppFooter::refresh);
    refresh();
    applyTheme();
}

void AppFooter::refresh()
{
    // A missing or destroyed cache gives a default-constructed BuildInfo.
    const BuildInfo info = m_buildInfo ? m_buildInfo->current() : BuildInfo{};
    m_localLine->setText(buildInfoLine(info.version, info.builtAt));
    const RemoteBuildInfo remote = m_remote ? m_remote->current() : RemoteBuildInfo{};
    m_remoteLine->setText(remoteInfoLine(remote.version, remote.lastModified));
}

void AppFooter::applyTheme()
{
    // Dark or light is judged from the surface colour, with the same 0.5 lightness threshold
    // ThemeBinding uses for its fallback.
    const bool dark = m_binding->color(ColorRole::surface).lightnessF() < 0.5;
    // White at 70 % on dark, black at 54 % on light.
    const QString small = dark ? u"rgba(255,255,255,0.70)"_s : u"rgba(0,0,0,0.54)"_s;
    // The sheet targets children by object name. HexArgb keeps each colour's alpha.
    setStyleSheet(u"QFrame#appFooter { background: %1; border-top: 1px solid %2; }"
                  u"QLabel#footerBuildLine, QLabel#footerServerLine { color: %3; }"
                  u"QLabel#footerCredit { color: %4; }"_s
                      .arg(m_binding->color(ColorRole::surfaceContainerLow).name(QColor::HexArgb),
                           m_binding->color(ColorRole::outlineVariant).name(QColor::HexArgb), small,
                           m_binding->color(ColorRole::onSurfaceVariant).name(QColor::HexArgb)));
}

void AppFooter::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The width changes on resize, so the credit is cut again to fit it.
    elideCredit();
}

void AppFooter::elideCredit()
{
    // When the credit is wider than the label, elidedText shortens it and ends it with "…".
    m_creditLabel->setText(m_creditLabel->fontMetrics().elidedText(m_credit, Qt::ElideRight, m_creditLabel->width()));
}

} // namespace lumedra
