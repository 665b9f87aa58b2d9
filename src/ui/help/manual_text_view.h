// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QSet>
#include <QStringList>
#include <QTextBrowser>

class QNetworkAccessManager;

namespace lumedra {

class Theme;

/**
 * A chapter rendered from Markdown: selectable text, links shown but not followed, block quotes
 * on the surface-variant colour with a bar in the primary colour, the packaged logo 288 high and
 * centred, other packaged images as they are and http(s) images fetched when first shown.
 */
class ManualTextView final : public QTextBrowser
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManualTextView)

public:
    static constexpr int kLogoHeight = 288;
    static constexpr int kQuoteBar = 4;
    static constexpr int kQuotePadding = 12;

    explicit ManualTextView(Theme *theme, QWidget *parent = nullptr);

    /// Renders @p markdown from the top.
    void showMarkdown(const QString &markdown);

    /// Image addresses of the shown text that resolve to nothing (not packaged, no network).
    const QStringList &missingImages() const { return m_missing; }

    void applyTheme();

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fetch(const QUrl &url);
    void decorate();

    Theme *m_theme;
    QNetworkAccessManager *m_network = nullptr;
    QSet<QUrl> m_fetching;
    QStringList m_missing;
};

} // namespace lumedra
