// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/entry/pressupostos_rules.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

namespace lumedra {

class Theme;
class ThemeBinding;

/**
 * The inside of one section of the assumptions page, painted in one widget so that a month of
 * a thousand lines opens at once: per kind a header (label, number of lines, total, an add
 * button and a fold button) and, unfolded, its lines with edit and delete buttons (both
 * disabled on the wallet's automatic line), or "Sem movimentos.".
 * Up and Down move between lines, Return edits, Delete deletes.
 */
class PressupostoSeccaoView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PressupostoSeccaoView)

public:
    static constexpr int kHeaderHeight = 44;
    static constexpr int kRowHeight = 36;
    static constexpr int kEmptyHeight = 28;
    static constexpr int kGap = 8;

    explicit PressupostoSeccaoView(Theme *theme, QWidget *parent = nullptr);

    /// Shows the kinds of @p tipos; @p openAsNew unfolds exactly the kinds that have lines.
    void setTipos(QList<TipoVista> tipos, bool openAsNew);
    void setTexts(const QString &addToType, const QString &edit, const QString &remove, const QString &noItems);

    const QList<TipoVista> &tipos() const { return m_tipos; }
    /// The kind's block as shown, or null.
    const TipoVista *tipo(PressupostoTipo tipo) const;
    bool isExpanded(PressupostoTipo tipo) const;
    void setExpanded(PressupostoTipo tipo, bool expanded);

    QRect addRect(PressupostoTipo tipo) const;
    QRect foldRect(PressupostoTipo tipo) const;
    QRect rowRect(PressupostoTipo tipo, int row) const;
    QRect editRect(PressupostoTipo tipo, int row) const;
    QRect deleteRect(PressupostoTipo tipo, int row) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void addRequested(lumedra::PressupostoTipo tipo);
    void editRequested(const QString &id);
    void deleteRequested(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Block {
        int top = 0;
        bool expanded = false;
    };
    int indexOf(PressupostoTipo tipo) const;
    void relayout();
    int blockHeight(int b) const;
    /// The line under @p pos as (block, row), or (-1, -1).
    std::pair<int, int> lineAt(const QPoint &pos) const;
    const LinhaVista *currentLine() const;

    void makeIcons();

    ThemeBinding *m_binding;
    // Drawn once per theme rather than once per row.
    struct Icons {
        QPixmap edit, editOff, remove, removeOff, add, folded, unfolded;
    } m_icons;
    QList<TipoVista> m_tipos;
    QList<Block> m_blocks;
    QString m_addTip, m_editTip, m_deleteTip, m_noItems;
    std::pair<int, int> m_current{-1, -1};
};

} // namespace lumedra
