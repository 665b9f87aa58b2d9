-- A client's id is unique within its owner's rows, not across every account: ids are the
-- creation time in milliseconds, and two accounts creating a client in the same millisecond
-- made the second fail (and told its user that some other account holds that id).
-- The per-year tables and the attachments already reference (owner_id, id).
begin;

alter table public.clientes drop constraint clientes_pkey;
alter table public.clientes add constraint clientes_pkey primary key (owner_id, id);

commit;
