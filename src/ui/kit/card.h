// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QFrame>

class QVBoxLayout;

namespace lumedra {

/// Background role of a card; the style sheet maps each to theme colours.
enum class CardTone { surface, high, primary, secondary, tertiary, error };

/**
 * Rounded surface that groups content. A clickable card (a tile that opens something) takes
 * focus, shows a focus ring and emits clicked() on a mouse click, Return, Enter or Space.
 */
class Card : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Card)

public:
    explicit Card(QWidget *parent = nullptr);

    /// The card's content layout (16 px padding, 8 px spacing).
    QVBoxLayout *body() const { return m_body; }

    CardTone tone() const { return m_tone; }
    void setTone(CardTone tone);

    bool isClickable() const { return m_clickable; }
    void setClickable(bool clickable);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QVBoxLayout *m_body;
    CardTone m_tone = CardTone::surface;
    bool m_clickable = false;
    bool m_pressed = false;
};

} // namespace lumedra
