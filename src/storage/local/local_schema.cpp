// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/local/local_schema.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra::LocalSchema {

// Builds the list once, on first call, as a function-local static, and hands out a reference to
// it, so every caller shares the same rules. Each rule pairs a table name with the column that
// holds the user id it is scoped by: owner_id for most tables, id for profiles, user_id for
// lumedra_requests. auth_users and auth_sessions have no rule, so table() finds nothing for them.
const QList<TableRule> &tables()
{
    // The operations each table grants a signed-in user, as the hosted project's grants do.
    constexpr Ops all = Ops::Select | Ops::Insert | Ops::Update | Ops::Delete;
    // profiles grants only Select and Update, and lumedra_requests grants only Insert. The six
    // client and per-year tables grant all four operations.
    static const QList<TableRule> list = {
        {u"clientes"_s, u"owner_id"_s, true, true, all, {}},
        {u"pessoal_por_ano"_s, u"owner_id"_s, false, false, all, {}},
        {u"pressupostos_por_ano"_s, u"owner_id"_s, false, false, all, {}},
        {u"carteira_digital_por_ano"_s, u"owner_id"_s, false, false, all, {}},
        {u"eni_lda_por_ano"_s, u"owner_id"_s, false, false, all, {}},
        {u"cliente_anexos"_s, u"owner_id"_s, false, false, all, {}},
        {u"profiles"_s, u"id"_s, false, false, Ops::Select | Ops::Update, {u"last_login_at"_s}},
        {u"lumedra_requests"_s, u"user_id"_s, true, false, Ops::Insert, {}},
    };
    return list;
}

// Searches the list in order and returns a copy of the first rule whose name matches. The
// comparison is QString equality, which is exact and case-sensitive, so "Clientes" finds no rule.
std::optional<TableRule> table(const QString &name)
{
    for (const TableRule &rule : tables()) {
        if (rule.name == name)
            return rule;
    }
    // Reached for any name not in the list, such as "auth_sessions" or a misspelt table, so the
    // caller gets nullopt rather than a rule.
    return std::nullopt;
}

// Entries are ordered by schema version: index 0 creates version 1, and index 1 moves it to
// version 2. Each entry holds several statements separated by semicolons. Under SQLite's affinity
// rules, the declared types JSONTEXT and TIMESTAMPTEXT contain "TEXT", so those columns store
// text. In version 1, UNIQUE (owner_id, id) on clientes exists so that the per-year composite
// foreign keys have a unique parent key to reference.
const QStringList &migrationSteps()
{
    // Version 1 mirrors the hosted migration: the same tables, keys and cascades. Per-year rows
    // reference their client through (owner_id, cliente_id), so they go with it and can never
    // point at another user's client.
    static const QStringList steps = {
        uR"sql(
CREATE TABLE auth_users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  user_metadata JSONTEXT NOT NULL DEFAULT '{}',
  email_confirmed_at TIMESTAMPTEXT,
  last_sign_in_at TIMESTAMPTEXT,
  created_at TIMESTAMPTEXT NOT NULL,
  updated_at TIMESTAMPTEXT NOT NULL
);
CREATE TABLE auth_sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
  refresh_token_hash TEXT NOT NULL UNIQUE,
  created_at TIMESTAMPTEXT NOT NULL,
  refreshed_at TIMESTAMPTEXT NOT NULL
);
CREATE TABLE clientes (
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL,
  nome TEXT NOT NULL,
  nif TEXT,
  responsavel TEXT,
  email TEXT,
  telemovel TEXT,
  tipo_cliente TEXT NOT NULL DEFAULT 'consultoria',
  idioma_preferido TEXT DEFAULT 'pt',
  anos JSONTEXT,
  created_at TIMESTAMPTEXT NOT NULL,
  updated_at TIMESTAMPTEXT NOT NULL,
  UNIQUE (owner_id, id)
);
CREATE INDEX clientes_owner_created ON clientes (owner_id, created_at);
CREATE TABLE pessoal_por_ano (
  id INTEGER PRIMARY KEY,
  owner_id TEXT NOT NULL,
  cliente_id TEXT NOT NULL,
  ano INTEGER NOT NULL,
  data JSONTEXT NOT NULL DEFAULT '[]',
  updated_at TEXT,
  UNIQUE (owner_id, cliente_id, ano),
  FOREIGN KEY (owner_id, cliente_id) REFERENCES clientes (owner_id, id) ON DELETE CASCADE
);
CREATE TABLE pressupostos_por_ano (
  id INTEGER PRIMARY KEY,
  owner_id TEXT NOT NULL,
  cliente_id TEXT NOT NULL,
  ano INTEGER NOT NULL,
  data JSONTEXT NOT NULL DEFAULT '[]',
  updated_at TEXT,
  UNIQUE (owner_id, cliente_id, ano),
  FOREIGN KEY (owner_id, cliente_id) REFERENCES clientes (owner_id, id) ON DELETE CASCADE
);
CREATE TABLE carteira_digital_por_ano (
  id INTEGER PRIMARY KEY,
  owner_id TEXT NOT NULL,
  cliente_id TEXT NOT NULL,
  ano INTEGER NOT NULL,
  data JSONTEXT NOT NULL DEFAULT '{}',
  updated_at TEXT,
  UNIQUE (owner_id, cliente_id, ano),
  FOREIGN KEY (owner_id, cliente_id) REFERENCES clientes (owner_id, id) ON DELETE CASCADE
);
CREATE TABLE eni_lda_por_ano (
  owner_id TEXT NOT NULL,
  cliente_id TEXT NOT NULL,
  ano INTEGER NOT NULL,
  data JSONTEXT NOT NULL DEFAULT '{}',
  updated_at TEXT,
  PRIMARY KEY (owner_id, cliente_id, ano),
  FOREIGN KEY (owner_id, cliente_id) REFERENCES clientes (owner_id, id) ON DELETE CASCADE
);
CREATE TABLE cliente_anexos (
  id INTEGER PRIMARY KEY,
  owner_id TEXT NOT NULL,
  cliente_id TEXT NOT NULL,
  ano INTEGER NOT NULL,
  title TEXT NOT NULL,
  mime TEXT NOT NULL,
  bytes_base64 TEXT NOT NULL,
  size INTEGER NOT NULL CHECK (size >= 0),
  source TEXT,
  created_at TEXT,
  FOREIGN KEY (owner_id, cliente_id) REFERENCES clientes (owner_id, id) ON DELETE CASCADE
);
CREATE INDEX cliente_anexos_owner ON cliente_anexos (owner_id, cliente_id, ano);
CREATE TABLE profiles (
  id TEXT PRIMARY KEY REFERENCES auth_users(id) ON DELETE CASCADE,
  last_login_at TEXT,
  created_at TIMESTAMPTEXT NOT NULL
);
CREATE TABLE lumedra_requests (
  id INTEGER PRIMARY KEY,
  created_at TIMESTAMPTEXT NOT NULL,
  email TEXT NOT NULL,
  user_id TEXT,
  type TEXT NOT NULL,
  reason TEXT
);
)sql"_s,
        // Version 2: a client's id is unique within its owner's rows only, as on a hosted
        // project. SQLite cannot change a key in place: the table is made again and its rows
        // copied (foreign keys are off while the steps run, and checked before the commit).
        uR"sql(
CREATE TABLE clientes_keyed (
  id TEXT NOT NULL,
  owner_id TEXT NOT NULL,
  nome TEXT NOT NULL,
  nif TEXT,
  responsavel TEXT,
  email TEXT,
  telemovel TEXT,
  tipo_cliente TEXT NOT NULL DEFAULT 'consultoria',
  idioma_preferido TEXT DEFAULT 'pt',
  anos JSONTEXT,
  created_at TIMESTAMPTEXT NOT NULL,
  updated_at TIMESTAMPTEXT NOT NULL,
  PRIMARY KEY (owner_id, id)
);
INSERT INTO clientes_keyed (id, owner_id, nome, nif, responsavel, email, telemovel, tipo_cliente,
                            idioma_preferido, anos, created_at, updated_at)
  SELECT id, owner_id, nome, nif, responsavel, email, telemovel, tipo_cliente, idioma_preferido, anos,
         created_at, updated_at
  FROM clientes;
DROP TABLE clientes;
ALTER TABLE clientes_keyed RENAME TO clientes;
CREATE INDEX clientes_owner_created ON clientes (owner_id, created_at);
)sql"_s,
    };
    // In the version 2 step, clientes is dropped before the rename so that clientes_keyed takes
    // the name the per-year foreign keys already reference. Its new primary key (owner_id, id)
    // replaces the old UNIQUE constraint as the parent key. clientes_owner_created is created
    // again because dropping a table also drops its indexes.
    return steps;
}

} // namespace lumedra::LocalSchema
