// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/page.h"

class QLabel;

namespace lumedra {

struct AppContext;
class ContactEmailForm;

/// "Contactos": the title, one line on privacy and the contact form, scrollable.
class ContactosPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactosPage)

public:
    ContactosPage(AppContext &ctx, AppLang lang, QWidget *parent = nullptr);

    ContactEmailForm *form() const { return m_form; }
    void themeChanged() override;

protected:
    void retranslate() override;

private:
    QLabel *m_title;
    QLabel *m_subtitle;
    ContactEmailForm *m_form;
};

} // namespace lumedra
