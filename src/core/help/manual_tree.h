// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"

#include <QHash>
#include <QList>
#include <QString>

namespace lumedra {

/// One chapter of the manual. Ids are the same in both languages.
struct ManualNode {
    QString id;
    QString title;
    QString resourcePath; ///< "assets/manual/…md" or "assets/manual_en/…md"
    QList<ManualNode> children;
};

/// The nineteen chapters of @p lang, in reading order.
QList<ManualNode> manualTreeFor(AppLang lang);

/// A chapter's Markdown, or why it could not be read.
struct ManualChapterText {
    QString text;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

/// Reads a packaged chapter (@p resourcePath as in ManualNode).
ManualChapterText readManualChapter(const QString &resourcePath);

/// Every chapter's text by id; an unreadable chapter is cached as empty text.
QHash<QString, QString> loadManualCache(const QList<ManualNode> &chapters);

/// The page shown in place of a chapter that cannot be read: what failed and what to check.
QString unavailableChapterMarkdown(const QString &resourcePath, const QString &error);

/// Position of @p id in @p chapters, or -1.
qsizetype manualChapterIndex(const QList<ManualNode> &chapters, const QString &id);

/**
 * The chapter to open: the requested one, else the last one read, else the first (0). -1 only
 * for an empty list.
 */
qsizetype manualInitialChapter(const QList<ManualNode> &chapters, const QString &requestedId, const QString &lastId);

/// "13 / 19" for index 12 of 19 chapters; empty with no selection.
QString manualPositionText(qsizetype index, qsizetype count);

/// Where an image of a chapter comes from.
enum class ManualImageKind { logo, resource, network, none };

struct ManualImageSource {
    ManualImageKind kind = ManualImageKind::none;
    QString location; ///< ":/assets/…" for packaged images, the address for network ones
};

/**
 * Resolves an image address of a chapter: one ending in "assets/logo.png" is the packaged logo,
 * any other starting with "assets/" a packaged image, an http(s) address a network image;
 * anything else shows nothing.
 */
ManualImageSource manualImageSource(const QString &address);

} // namespace lumedra
