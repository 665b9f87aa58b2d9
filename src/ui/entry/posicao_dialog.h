// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/entry/carteira_rules.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumedra {

class ChoiceChipGroup;
class Theme;

/**
 * The position form of the wallet page ("posicaoDialog", 520 wide, scrollable): symbol, exchange
 * (stocks), quantity, prices, the two dates, the sentiment, the live tax estimate and the
 * optional indicators. Save refuses a blank symbol ("Obrigatório") or a number that does not
 * read, and keeps the form open; the indicator fields keep their values while hidden.
 */
class PosicaoDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PosicaoDialog)

public:
    /// The tax line for what the form holds now.
    using TaxText = std::function<QString(const PosicaoForm &)>;

    PosicaoDialog(bool acao, const QString &title, const PosicaoForm &initial, int anoPagina, AppLang lang,
                  Theme *theme, TaxText taxText, QWidget *parent);

    PosicaoForm form() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> pickDate(bool venda);
    void refreshDates();
    void refreshTax();
    void layoutIndicators();
    void trySave();

    bool m_acao;
    AppLang m_lang;
    int m_anoPagina;
    TaxText m_taxText;
    QDateTime m_dataUltimoTrade;
    std::optional<QDateTime> m_dataVenda;
    QLineEdit *m_simbolo;
    QLabel *m_simboloErro;
    QLineEdit *m_bolsa = nullptr;
    QLineEdit *m_quantidade;
    QLineEdit *m_precoCompra;
    QLineEdit *m_precoVenda;
    QLabel *m_numerosErro;
    QPushButton *m_ultimoButton;
    QPushButton *m_vendaButton;
    QPushButton *m_limparVenda;
    ChoiceChipGroup *m_sentimento;
    QLabel *m_imposto;
    QCheckBox *m_indicadoresSwitch;
    QWidget *m_indicadoresBox;
    QGridLayout *m_indicadoresGrid;
    QList<QWidget *> m_indicadorCells;
    QList<QLineEdit *> m_indicadores;
    int m_columns = 0;
};

} // namespace lumedra
