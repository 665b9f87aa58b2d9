-- SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
-- What a hosted project provides before its own migrations run: the API roles, the auth schema
-- with its user table and auth.uid(), plus the stand-in server's private tables (sessions,
-- refresh tokens, PKCE flow states, the mailbox and stored contact messages).

create extension if not exists pgcrypto;

-- Roles belong to the whole cluster, and several databases of one cluster may be set up at the
-- same moment: a role made meanwhile by another is as good as one made here.
do $$
declare
  r text;
begin
  foreach r in array array['anon', 'authenticated', 'service_role', 'authenticator'] loop
    begin
      if not exists (select 1 from pg_roles where rolname = r) then
        execute format('create role %I nologin noinherit%s', r,
                       case when r = 'service_role' then ' bypassrls' else '' end);
      end if;
    exception when duplicate_object or unique_violation then
      null;
    end;
  end loop;
  -- The REST side runs as this role (which may switch to the three above) and never owns
  -- a table, so row-level security applies to everything it does.
  begin
    grant anon, authenticated, service_role to authenticator;
  exception when duplicate_object or unique_violation then
    null;
  end;
end;
$$;

create schema auth;
grant usage on schema auth to anon, authenticated, service_role;

create table auth.users (
  id                   uuid primary key default gen_random_uuid(),
  aud                  text not null default 'authenticated',
  role                 text not null default 'authenticated',
  email                text not null unique,
  encrypted_password   text not null,
  email_confirmed_at   timestamptz,
  confirmation_token   text,
  confirmation_sent_at timestamptz,
  recovery_token       text,
  recovery_sent_at     timestamptz,
  last_sign_in_at      timestamptz,
  raw_app_meta_data    jsonb not null default '{"provider":"email","providers":["email"]}',
  raw_user_meta_data   jsonb not null default '{}',
  created_at           timestamptz not null default now(),
  updated_at           timestamptz not null default now()
);

create table auth.sessions (
  id         uuid primary key default gen_random_uuid(),
  user_id    uuid not null references auth.users (id) on delete cascade,
  amr        text not null,
  created_at timestamptz not null default now()
);

create table auth.refresh_tokens (
  id         bigint generated always as identity primary key,
  token      text not null unique,
  user_id    uuid not null references auth.users (id) on delete cascade,
  session_id uuid not null references auth.sessions (id) on delete cascade,
  parent     text,
  revoked    boolean not null default false,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now()
);

create table auth.flow_state (
  id                    uuid primary key default gen_random_uuid(),
  user_id               uuid not null references auth.users (id) on delete cascade,
  auth_code             text not null unique,
  code_challenge        text not null,
  code_challenge_method text not null,
  authentication_method text not null,
  auth_code_issued_at   timestamptz,
  created_at            timestamptz not null default now()
);

-- As the hosted auth server installs it: the JSON claims of the request, or the older
-- one-claim setting.
create function auth.uid() returns uuid
  language sql stable
as $$
  select coalesce(
    nullif(current_setting('request.jwt.claim.sub', true), ''),
    (nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'sub')
  )::uuid
$$;

create function auth.role() returns text
  language sql stable
as $$
  select coalesce(
    nullif(current_setting('request.jwt.claim.role', true), ''),
    (nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'role')
  )::text
$$;

create function auth.jwt() returns jsonb
  language sql stable
as $$
  select coalesce(
    nullif(current_setting('request.jwt.claim', true), ''),
    nullif(current_setting('request.jwt.claims', true), '')
  )::jsonb
$$;

grant execute on function auth.uid(), auth.role(), auth.jwt() to anon, authenticated, service_role;

-- Hosted projects let the API roles use the public schema.
grant usage on schema public to anon, authenticated, service_role;

-- The stand-in server's own tables; no API role can reach them.
create schema devserver;
revoke all on schema devserver from public;

create table devserver.mailbox (
  id         bigint generated always as identity primary key,
  sent_at    timestamptz not null default now(),
  recipient  text not null,
  kind       text not null,
  subject    text not null,
  body       text not null,
  link       text not null,
  otp        text not null
);

create table devserver.contact_messages (
  id          bigint generated always as identity primary key,
  received_at timestamptz not null default now(),
  user_id     uuid,
  payload     json not null
);

-- The user object of the auth API.
create function devserver.user_json(u auth.users) returns json
  language sql stable
as $$
  select json_build_object(
    'id', u.id,
    'aud', u.aud,
    'role', u.role,
    'email', u.email,
    'email_confirmed_at', u.email_confirmed_at,
    'phone', '',
    'confirmation_sent_at', u.confirmation_sent_at,
    'confirmed_at', u.email_confirmed_at,
    'recovery_sent_at', u.recovery_sent_at,
    'last_sign_in_at', u.last_sign_in_at,
    'app_metadata', u.raw_app_meta_data,
    'user_metadata', u.raw_user_meta_data || jsonb_build_object(
        'sub', u.id::text, 'email', u.email,
        'email_verified', u.email_confirmed_at is not null, 'phone_verified', false),
    'identities', json_build_array(json_build_object(
        'identity_id', u.id, 'id', u.id::text, 'user_id', u.id,
        'identity_data', json_build_object('sub', u.id::text, 'email', u.email,
            'email_verified', u.email_confirmed_at is not null, 'phone_verified', false),
        'provider', 'email', 'created_at', u.created_at, 'updated_at', u.updated_at,
        'email', u.email)),
    'created_at', u.created_at,
    'updated_at', u.updated_at,
    'is_anonymous', false)
$$;

-- Any schema change makes the REST side re-read its table list, as the hosted service does.
create function devserver.notify_schema_change() returns event_trigger
  language plpgsql
as $$
begin
  perform pg_notify('pgrst', 'reload schema');
end;
$$;
create event trigger devserver_schema_change on ddl_command_end
  execute function devserver.notify_schema_change();
