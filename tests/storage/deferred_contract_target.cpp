// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "backend_contract.h"

#include "storage/deferred_backend.h"

namespace lumedra::test {

namespace {

/// The embedded store reached through the stand-in the program starts with: every operation
/// of the contract must come through it unchanged.
class DeferredStore final : public ContractStore
{
public:
    DeferredStore() : m_inner(localContractTarget().makeStore()) {}

    std::unique_ptr<Backend> newClient() override
    {
        ContractStore *inner = m_inner.get();
        return std::make_unique<DeferredBackend>(true, [inner] { return inner->newClient(); });
    }
    void createConfirmedUser(const QString &email, const QString &password) override
    {
        m_inner->createConfirmedUser(email, password);
    }
    void dropStaffUniqueConstraint() override { m_inner->dropStaffUniqueConstraint(); }
    void dropClientUpdatedAt() override { m_inner->dropClientUpdatedAt(); }

private:
    std::unique_ptr<ContractStore> m_inner;
};

} // namespace

ContractTarget deferredContractTarget()
{
    return {"Deferred", [] { return std::make_unique<DeferredStore>(); }};
}

} // namespace lumedra::test
