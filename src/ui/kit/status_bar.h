// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lumedra {

/// What a status line says: plain information, work in progress, success or failure.
enum class StatusKind { info, busy, success, error };

/**
 * A one-line status strip inside a page (the sync state of a data page): a text
 * ("statusText"), an indeterminate progress line while busy ("statusProgress") and an optional
 * action button ("statusAction", for example "Details"). Hidden until a status is set.
 */
class StatusBar final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusBar)

public:
    explicit StatusBar(QWidget *parent = nullptr);

    void setStatus(StatusKind kind, const QString &text);
    /// Hides the strip.
    void clear();

    StatusKind kind() const { return m_kind; }
    QString text() const;

    /// An empty text removes the action.
    void setActionText(const QString &text);

Q_SIGNALS:
    void actionClicked();

private:
    QLabel *m_text;
    QProgressBar *m_progress;
    QPushButton *m_action;
    StatusKind m_kind = StatusKind::info;
};

} // namespace lumedra
