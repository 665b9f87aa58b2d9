// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/page.h"

#include <QList>

class QLabel;

namespace lumedra {

struct AppContext;
class Card;
class ManualBookScreen;
class PageHost;

/// One card of the help hub and the chapter it opens (empty: the reader's own choice).
struct AjudaCard {
    const char16_t *titlePt;
    const char16_t *titleEn;
    const char16_t *textPt;
    const char16_t *textEn;
    const char16_t *chapterId;
    const char16_t *objectName;
};

/// The four cards, in order.
const QList<AjudaCard> &ajudaCards();

/// "Ajuda": four cards, each opening the manual over the shell, at its start or at a chapter.
class AjudaPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AjudaPage)

public:
    AjudaPage(AppContext &ctx, AppLang lang, PageHost &host, QWidget *parent = nullptr);

    /// Opens the manual over the shell at @p chapterId (empty: last chapter read, else the first).
    ManualBookScreen *openManual(const QString &chapterId);
    void themeChanged() override;

protected:
    void retranslate() override;

private:
    AppContext &m_ctx;
    PageHost &m_host;
    QLabel *m_title;
    QList<Card *> m_cards;
    QList<QLabel *> m_cardIcons;
    QList<QLabel *> m_cardTitles;
    QList<QLabel *> m_cardTexts;
};

} // namespace lumedra
