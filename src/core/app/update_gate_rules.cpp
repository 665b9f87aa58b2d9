// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/app/update_gate_rules.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Each return fills title, text, button and buttonEnabled in that order; checking has no button,
// updating shows a disabled one, and only updateFailed and error enable theirs.
UpdateGatePanel updateGatePanel(UpdateGateState state)
{
    switch (state) {
    case UpdateGateState::checking:
        return {u"A verificar atualizações..."_s, u"Só um momento..."_s, {}, false};
    case UpdateGateState::updating:
        return {u"Atualização obrigatória"_s, u"A atualizar e a reiniciar o Lumedra..."_s, u"A atualizar..."_s, false};
    case UpdateGateState::updateFailed:
        return {u"Atualização obrigatória"_s,
                u"Não foi possível concluir a atualização automática. Tenta novamente."_s, u"Tentar novamente"_s, true};
    case UpdateGateState::error:
        return {u"Atualizações indisponíveis"_s,
                u"Não foi possível verificar atualizações agora. Verifica a ligação à internet."_s,
                u"Tentar novamente"_s, true};
    case UpdateGateState::open:
        break;
    }
    // open breaks out to an empty panel, as does any value outside the enumerators.
    return {};
}

QString updateFeedBase(const QString &setting)
{
    QString base = setting.trimmed();
    // A trailing "/" is added only when missing, e.g. " feeds/win " becomes "feeds/win/", while
    // "feeds/" stays as it is.
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    return base;
}

} // namespace lumedra
