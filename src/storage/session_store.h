// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/auth_session.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace lumedra {

/**
 * Where a back end keeps its session between starts (tokens are secrets: the product's store
 * is the system's secure credential store). Each back end gets its own store instance, so the
 * key it uses is the store's affair. Failures throw BackendError; back ends treat a failing
 * store as "nothing kept" and carry on.
 */
class SessionStore
{
public:
    virtual ~SessionStore();

    virtual QCoro::Task<> save(AuthSession session) = 0;
    virtual QCoro::Task<std::optional<AuthSession>> load() = 0;
    virtual QCoro::Task<> clear() = 0;
};

} // namespace lumedra
