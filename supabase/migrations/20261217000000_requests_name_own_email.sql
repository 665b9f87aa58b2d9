-- A request (an account deletion, say) names an e-mail address: only the signed-in user's own.
-- Before, the policy checked the user id alone, so a user could file a request naming anyone.
begin;

drop policy if exists lumedra_requests_insert_own on public.lumedra_requests;
create policy lumedra_requests_insert_own on public.lumedra_requests for insert to authenticated
  with check (
    user_id = (select auth.uid())::text
    and lower(email) = lower((select auth.jwt()) ->> 'email')
  );

commit;
