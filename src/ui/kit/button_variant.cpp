// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/button_variant.h"

#include "ui/kit/theme_binding.h"

#include <QAbstractButton>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Each variant is turned into the name the style sheet matches on the "variant" property. The
// button is then repolished so a button already on screen is restyled.
void setButtonVariant(QAbstractButton *button, ButtonVariant variant)
{
    QString name;
    switch (variant) {
    case ButtonVariant::filled: name = u"filled"_s; break;
    case ButtonVariant::tonal: name = u"tonal"_s; break;
    case ButtonVariant::outlined: name = u"outlined"_s; break;
    case ButtonVariant::text: name = u"text"_s; break;
    case ButtonVariant::danger: name = u"danger"_s; break;
    }
    button->setProperty("variant", name);
    repolish(button);
}

} // namespace lumedra
