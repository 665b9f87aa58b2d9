// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace lumedra {

/**
 * The wallet's symbol picker ("simboloPickerDialog"): "Selecionar {label}", a search field and
 * the suggestions containing its text, then "Outro… (escrever)", which asks for a symbol typed in
 * a text dialog ("simboloEscritoDialog"). Answers the suggestion chosen or the typed text trimmed
 * and upper-cased; nothing when closed.
 */
QCoro::Task<std::optional<QString>> pickSimbolo(QWidget *parent, QString label, QStringList suggestions, AppLang lang);

} // namespace lumedra
