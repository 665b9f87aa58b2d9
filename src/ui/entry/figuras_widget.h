// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace lumedra {

class Theme;
class ThemeBinding;

/// One key figure: a title over its value; @p negative paints the value in the error colour.
struct Figura
{
    QString key;   ///< how tests and pages name it ("figInputs")
    QString titulo;
    QString valor;
    bool negativo = false;
};

/**
 * A row (or grid) of key figures painted in one widget: each a tile with its title and value,
 * @p columns to a row. A page shows its figures without a widget per label.
 */
class FigurasWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FigurasWidget)

public:
    static constexpr int kTileHeight = 64;
    static constexpr int kGap = 12;

    FigurasWidget(int columns, Theme *theme, QWidget *parent = nullptr);

    void setFiguras(QList<Figura> figuras);
    const QList<Figura> &figuras() const { return m_figuras; }
    /// The value shown under @p key, or an empty text.
    QString value(const QString &key) const;
    QString title(const QString &key) const;

    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int rows() const;

    int m_columns;
    ThemeBinding *m_binding;
    QList<Figura> m_figuras;
};

} // namespace lumedra
