// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/page.h"
#include "core/clients/cliente.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace lumedra {

class ClienteFormFields;
class TopBar;

/// "Editar Cliente": the five fields prefilled, all of them required.
class EditarClientePage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditarClientePage)

public:
    /// @p onClose gets a client with the same id and years and the edited texts, or nothing.
    EditarClientePage(const Cliente &cliente, AppLang lang, Theme *theme,
                      std::function<void(std::optional<Cliente>)> onClose, QWidget *parent = nullptr);

    ClienteFormFields *fields() const { return m_fields; }
    void save();

protected:
    void retranslate() override;

private:
    QString m_id;
    QList<int> m_anos;
    std::function<void(std::optional<Cliente>)> m_onClose;
    bool m_checked = false;
    TopBar *m_bar;
    ClienteFormFields *m_fields;
    QPushButton *m_save;
};

} // namespace lumedra
