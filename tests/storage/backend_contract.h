// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend.h"

#include <QString>

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

namespace lumedra::test {

/// One store under test (a temporary SQLite file, a local stand-in server, …) that the
/// contract suite drives through fresh clients.
class ContractStore
{
public:
    virtual ~ContractStore() = default;
    /// A new, signed-out client of this store.
    virtual std::unique_ptr<Backend> newClient() = 0;
    /// Makes an account that can sign in at once (confirmed).
    virtual void createConfirmedUser(const QString &email, const QString &password) = 0;
    /// Rebuilds pessoal_por_ano without its UNIQUE (owner_id, cliente_id, ano), as an old
    /// project's table was made.
    virtual void dropStaffUniqueConstraint() = 0;
    /// Rebuilds clientes without updated_at, as an old project's table was made.
    virtual void dropClientUpdatedAt() = 0;
};

/// A back-end realisation the contract suite runs against.
struct ContractTarget {
    std::string name;
    std::function<std::unique_ptr<ContractStore>()> makeStore;
};

/// Names the target in test listings.
inline void PrintTo(const ContractTarget &target, std::ostream *os)
{
    *os << target.name;
}

/// The embedded store on a temporary file.
ContractTarget localContractTarget();
/// The hosted client against a stand-in server with a database of its own.
ContractTarget hostedContractTarget();
/// The embedded store made on first use behind DeferredBackend.
ContractTarget deferredContractTarget();

} // namespace lumedra::test
