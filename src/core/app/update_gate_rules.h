// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QString>

namespace lumedra {

/// Where the update gate stands.
enum class UpdateGateState {
    checking,     ///< asking whether a newer release exists
    updating,     ///< installing it; the program restarts when done
    updateFailed, ///< the installation returned without a restart
    error,        ///< the question or the installation failed
    open,         ///< the program is shown
};

/// What the gate's panel shows. Portuguese in both interface languages.
struct UpdateGatePanel {
    QString title;
    QString text;
    QString button;       ///< empty: no button
    bool buttonEnabled = false;
};

/// The panel of @p state (nothing for open).
UpdateGatePanel updateGatePanel(UpdateGateState state);

/// The release feed's base folder: trimmed, with a final "/" (empty stays empty).
QString updateFeedBase(const QString &setting);

} // namespace lumedra
