// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Reference side of bench/backend: the same two operations as bench_backend through the
// official JavaScript client, on the payloads bench_backend --write-fixture wrote.
//
//   node --experimental-websocket bench.mjs --fixture FILE [--url URL --key KEY] [--runs N] [--warmup W]
//
// URL and key default to LUMEDRA_SUPABASE_URL / LUMEDRA_SUPABASE_ANON_KEY. Result lines match
// bench_backend's: RESULT supabase-js <operation> runs=N wall_ms=<median> cpu_ms=<per call>
import { createClient } from '@supabase/supabase-js';
import { randomUUID } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { performance } from 'node:perf_hooks';

function parseArgs(argv) {
  const opts = {
    url: process.env.LUMEDRA_SUPABASE_URL,
    key: process.env.LUMEDRA_SUPABASE_ANON_KEY,
    runs: 100,
    warmup: 10,
    fixture: null,
  };
  for (let i = 2; i < argv.length; ++i) {
    const value = argv[i + 1];
    switch (argv[i]) {
      case '--url': opts.url = value; break;
      case '--key': opts.key = value; break;
      case '--runs': opts.runs = Number(value); break;
      case '--warmup': opts.warmup = Number(value); break;
      case '--fixture': opts.fixture = value; break;
      default: throw new Error(`unknown argument ${argv[i]}`);
    }
    ++i;
  }
  if (!opts.url || !opts.key || !opts.fixture || !(opts.runs >= 1) || !(opts.warmup >= 0))
    throw new Error('usage: node bench.mjs --fixture FILE [--url URL --key KEY] [--runs N] [--warmup W]');
  return opts;
}

// The local wall-clock time without a zone, as the desktop client stamps per-year rows.
function localIso(d = new Date()) {
  const p = (n, w = 2) => String(n).padStart(w, '0');
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}T${p(d.getHours())}:` +
    `${p(d.getMinutes())}:${p(d.getSeconds())}.${p(d.getMilliseconds(), 3)}`;
}

function check({ data, error }) {
  if (error) throw new Error(`${error.code ?? ''} ${error.message}`);
  return data;
}

function cpuMs() {
  const u = process.cpuUsage();
  return (u.user + u.system) / 1000;
}

async function measure(op, warmup, runs) {
  for (let i = 0; i < warmup; ++i) await op();
  const wall = [];
  const cpu0 = cpuMs();
  for (let i = 0; i < runs; ++i) {
    const t0 = performance.now();
    await op();
    wall.push(performance.now() - t0);
  }
  const cpu = cpuMs() - cpu0;
  wall.sort((a, b) => a - b);
  return { runs, wallMs: wall[Math.floor(wall.length / 2)], cpuMs: cpu / runs };
}

function print(op, s) {
  console.log(`RESULT supabase-js ${op} runs=${s.runs} wall_ms=${s.wallMs.toFixed(3)} cpu_ms=${s.cpuMs.toFixed(3)}`);
}

async function main() {
  const opts = parseArgs(process.argv);
  const fixture = JSON.parse(readFileSync(opts.fixture, 'utf8'));
  const supabase = createClient(opts.url, opts.key, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
  });

  const email = `bench-${randomUUID().replaceAll('-', '')}@example.test`;
  const password = `bench-${randomUUID()}`;
  let { session, user } = check(await supabase.auth.signUp({ email, password }));
  if (!session) ({ session, user } = check(await supabase.auth.signInWithPassword({ email, password })));
  const uid = user.id;

  const clients = fixture.clients.map((c) => ({ ...c, id: randomUUID(), owner_id: uid }));
  check(await supabase.from('clientes').insert(clients));
  const clienteId = clients[0].id;
  const ano = fixture.ano;

  const save = await measure(async () => {
    const row = { owner_id: uid, cliente_id: clienteId, ano, data: fixture.staff, updated_at: localIso() };
    check(await supabase.from('pessoal_por_ano').upsert(row, { onConflict: 'owner_id,cliente_id,ano' }));
  }, opts.warmup, opts.runs);
  const stored = check(await supabase.from('pessoal_por_ano').select('data')
    .eq('owner_id', uid).eq('cliente_id', clienteId).eq('ano', ano).maybeSingle());
  if (!stored || stored.data.length !== fixture.staff.length) throw new Error('the saved staff did not read back');
  print('save_staff', save);

  const load = await measure(async () => {
    const rows = check(await supabase.from('clientes').select('*').eq('owner_id', uid));
    if (rows.length !== clients.length) throw new Error(`expected ${clients.length} clients, got ${rows.length}`);
  }, opts.warmup, opts.runs);
  print('load_clients', load);
}

main().catch((e) => {
  console.error(`bench.mjs: ${e.message}`);
  process.exit(1);
});
