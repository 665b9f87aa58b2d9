// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

class QAbstractButton;

namespace lumedra {

/// Look of a push button: filled (primary, the default), tonal, outlined, text, or danger
/// (the affirmative button of a destructive confirmation).
enum class ButtonVariant { filled, tonal, outlined, text, danger };

/// Sets the style-sheet variant of @p button.
void setButtonVariant(QAbstractButton *button, ButtonVariant variant);

} // namespace lumedra
