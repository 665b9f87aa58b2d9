// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/page.h"
#include "core/clients/cliente.h"

#include <QDateTime>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace lumedra {

class ClienteFormFields;
class TopBar;

/// "Criar Cliente": the five fields, the year, the type and the e-mail language.
class CriarClientePage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CriarClientePage)

public:
    /// @p onClose gets the new client, or nothing when the user goes back.
    CriarClientePage(AppLang lang, Theme *theme, std::function<QDateTime()> clock,
                     std::function<void(std::optional<Cliente>)> onClose, QWidget *parent = nullptr);

    ClienteFormFields *fields() const { return m_fields; }

    /// Checks every field and, when all pass, closes with the new client.
    void save();

protected:
    void retranslate() override;

private:
    std::function<QDateTime()> m_clock;
    std::function<void(std::optional<Cliente>)> m_onClose;
    bool m_checked = false;
    TopBar *m_bar;
    ClienteFormFields *m_fields;
    QLabel *m_yearLabel;
    QComboBox *m_year;
    QLabel *m_yearHint;
    QLabel *m_tipoLabel;
    QComboBox *m_tipo;
    QLabel *m_idiomaLabel;
    QComboBox *m_idioma;
    QPushButton *m_save;
    QLabel *m_note;
};

} // namespace lumedra
