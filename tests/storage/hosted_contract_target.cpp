// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "backend_contract.h"
#include "devserver_instance.h"
#include "support/await_task.h"

#include "storage/hosted/supabase_backend.h"

#include <QCoro/QCoroTask>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {

namespace {

/// The hosted client against a stand-in server with a database of its own.
class HostedStore final : public ContractStore
{
public:
    std::unique_ptr<Backend> newClient() override
    {
        SupabaseBackend::Options options;
        options.url = m_server.url();
        options.anonKey = m_server.anonKey();
        return std::make_unique<SupabaseBackend>(std::move(options));
    }

    void createConfirmedUser(const QString &email, const QString &password) override
    {
        // The server confirms at sign-up (its e-mail flow has tests of its own).
        auto client = newClient();
        await(client->signUp(email, password, Json::object(), QString()));
    }

    void dropStaffUniqueConstraint() override
    {
        m_server.sql(u"alter table public.pessoal_por_ano drop constraint pessoal_por_ano_owner_cliente_ano_key"_s);
    }

    void dropClientUpdatedAt() override
    {
        m_server.sql(u"drop trigger clientes_touch_updated_at on public.clientes"_s);
        m_server.sql(u"alter table public.clientes drop column updated_at"_s);
    }

private:
    DevServerInstance m_server{{.autoConfirm = true}};
};

} // namespace

ContractTarget hostedContractTarget()
{
    return {"Hosted", [] { return std::make_unique<HostedStore>(); }};
}

} // namespace lumedra::test
