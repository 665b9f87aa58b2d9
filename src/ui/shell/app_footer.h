// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QDateTime>
#include <QFrame>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

namespace lumedra {

class BuildInfoCache;
class RemoteBuildInfoCache;
class Theme;
class ThemeBinding;

/// "07/03/2026 14:05": day/month/year hour:minute, zero-padded.
QString formatFooterTime(const QDateTime &local);

/// The two build lines: "v{version} • {time}" and "Servidor: v{feed version} • {time}".
QString buildInfoLine(const QString &version, const std::optional<QDateTime> &builtAt);
QString remoteInfoLine(const QString &version, const std::optional<QDateTime> &modifiedAt);

/**
 * The shell's footer (52 high, over a thin line): the author credit on the left, cut with an
 * ellipsis when too long, and the build information on the right, redrawn when it changes.
 */
class AppFooter final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppFooter)

public:
    static constexpr int kHeight = 52;

    AppFooter(Theme *theme, const QString &authorName, BuildInfoCache *buildInfo,
              RemoteBuildInfoCache *remoteBuildInfo, QWidget *parent = nullptr);

    /// Reads the build values again.
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTheme();
    void elideCredit();

    ThemeBinding *m_binding;
    QPointer<BuildInfoCache> m_buildInfo;
    QPointer<RemoteBuildInfoCache> m_remote;
    QString m_credit;
    QLabel *m_creditLabel;
    QLabel *m_localLine;
    QLabel *m_remoteLine;
};

} // namespace lumedra
