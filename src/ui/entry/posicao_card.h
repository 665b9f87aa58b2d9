// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/entry/carteira_rules.h"
#include "ui/kit/card.h"

#include <QList>

#include <optional>

class QGridLayout;
class QLabel;
class QToolButton;

namespace lumedra {

class Chip;
class Theme;
class ThemeBinding;

/**
 * One wallet position ("posicao_{id}"): its title and subtitle, the sentiment chip, edit and
 * delete buttons and, unfolded, the current price, the unrealised profit or loss, the tax
 * estimate and the indicators. Folded at first.
 */
class PosicaoCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PosicaoCard)

public:
    PosicaoCard(const QString &id, SentimentoMercado sentimento, Theme *theme, QWidget *parent = nullptr);

    const QString &id() const { return m_id; }
    void setVista(const PosicaoCardVista &vista, const QString &editTip, const QString &deleteTip);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

Q_SIGNALS:
    void editRequested(const QString &id);
    void deleteRequested(const QString &id);

private:
    void applyTheme();

    QString m_id;
    SentimentoMercado m_sentimento;
    ThemeBinding *m_binding;
    QLabel *m_titulo;
    QLabel *m_subtitulo;
    Chip *m_chip;
    QToolButton *m_edit;
    QToolButton *m_delete;
    QToolButton *m_fold;
    QWidget *m_detalhe;
    QLabel *m_preco;
    QLabel *m_lucro;
    QLabel *m_imposto;
    QLabel *m_legenda;
    QGridLayout *m_chips;
    QList<Chip *> m_indicadores;
    QLabel *m_perguntas;
    std::optional<bool> m_lucroPositivo;
    bool m_expanded = false;
};

} // namespace lumedra
