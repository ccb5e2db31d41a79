// Drives `kvelo --mcp` with the official MCP client over standard input and
// output, the way desktop chat clients and code editors start it: a fresh
// temporary home, almost no environment, and checks on every answer.
//
// Usage: node klient.mjs <path of kvelo> <its version>

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// The client comes from npm (scripts/setup installs it). Without it the test
// is skipped with a clear word instead of failing on a missing module; CTest
// takes exit status 77 for "skipped".
let Client;
let StdioClientTransport;
let McpError;
try {
    ({ Client } = await import('@modelcontextprotocol/sdk/client/index.js'));
    ({ StdioClientTransport } = await import('@modelcontextprotocol/sdk/client/stdio.js'));
    ({ McpError } = await import('@modelcontextprotocol/sdk/types.js'));
} catch (chyba) {
    if (chyba.code !== 'ERR_MODULE_NOT_FOUND') {
        throw chyba;
    }
    console.error('mcp_klient skipped: the official MCP client is not installed in '
        + 'tests/mcp/client (run scripts/setup)');
    process.exit(77);
}

const kvelo = process.argv[2];
const verze = process.argv[3];
assert.ok(kvelo && verze, 'usage: node klient.mjs <path of kvelo> <its version>');

const domov = fs.mkdtempSync(path.join(os.tmpdir(), 'kvelo-mcp-klient-'));
const nastaveni = `com.kvelo.mac.test.klient-${process.pid}`;
const podpora = path.join(domov, 'podpora');
const knihovna = path.join(domov, 'knihovna');
const souborNastaveni = path.join(domov, '.config', 'kvelo', `${nastaveni}.json`);

// The settings domain as the application writes it: one JSON file, replaced
// whole, so the running server sees the change at its next request.
function nastav(hodnoty) {
    fs.mkdirSync(path.dirname(souborNastaveni), { recursive: true });
    const docasny = `${souborNastaveni}.tmp`;
    fs.writeFileSync(docasny, JSON.stringify(hodnoty));
    fs.renameSync(docasny, souborNastaveni);
}

// A transcript file as the application writes it (the date comes from the id).
function prepis(id, nazev, telo) {
    return `---\nid: ${id}\nnazev: ${nazev}\ndelka: 1800\nzdroj: mac\nmluvci: [Já, Ostatní]\n---\n\n# ${nazev}\n\n${telo}\n`;
}

function zapis(cesta, obsah) {
    const plna = path.join(knihovna, cesta);
    fs.mkdirSync(path.dirname(plna), { recursive: true });
    fs.writeFileSync(plna, obsah);
    return plna;
}

// The fixture library: two visible projects, a confidential one, a file
// edited by hand, and a symbolic and a hard link from a visible project to
// the confidential transcript.
const porada = zapis('Klient/2026-11-01 1000 Porada o webu.md', prepis('20261101-100000', 'Porada o webu',
    '**[00:00:01] Já:** Dobrý den.\n\n**[00:05:00] Ostatní:** Zítra pošlu nabídku.\n\n**[00:10:00] Já:** Díky.'));
const rucni = zapis('Banka/ručně.md',
    '---\nid: 20261102-100000\nnazev: Úvěr\nvlastni: pole\n---\n\n**[00:00:03] Ostatní:** Sazba je pevná.\n');
const tajny = zapis('Tajné/2026-11-03 1000 Tajná porada.md', prepis('20261103-100000', 'Tajná porada',
    '**[00:00:01] Já:** Tajná nabídka.'));
fs.symlinkSync(tajny, path.join(knihovna, 'Klient', 'odkaz.md'));
fs.linkSync(tajny, path.join(knihovna, 'Banka', 'kopie.md'));
// A link to a device without end and one to a pipe without a writer, as a
// user or another program may leave them: skipped, never read, and the
// answers stay as without them.
const roura = path.join(domov, 'roura');
execFileSync('mkfifo', [roura]);
fs.symlinkSync('/dev/zero', path.join(knihovna, 'Banka', 'nula.md'));
fs.symlinkSync(roura, path.join(knihovna, 'Klient', 'roura.md'));
// An id of the right form but far longer than any Kvelo writes is a damaged
// or planted field: the file is no transcript, so the id is neither listed
// nor journaled.
zapis('Klient/2026-11-04 1000 Dlouhé id.md', prepis(`20261104-100000-${'a'.repeat(60000)}`,
    'Dlouhé id', '**[00:00:01] Já:** Zítra pošlu nabídku.'));
fs.mkdirSync(podpora, { recursive: true });
fs.writeFileSync(path.join(podpora, 'projekty.json'), JSON.stringify([
    { nazev: 'Klient', popis: 'Hlavní klient', klicovaSlova: ['web'], barva: '#336699' },
    { nazev: 'Tajné', barva: '#993333', duverny: true },
]));

async function ocekavejChybu(volani, kod, zprava) {
    await assert.rejects(volani, (e) => {
        assert.ok(e instanceof McpError, `expected an MCP error, got ${e}`);
        assert.equal(e.code, kod);
        assert.ok(e.message.includes(zprava), e.message);
        return true;
    });
}

const transport = new StdioClientTransport({
    command: kvelo,
    args: ['--mcp'],
    // Only HOME and the three redirections a test build needs; the client
    // adds its usual LOGNAME, PATH, SHELL, TERM and USER.
    env: {
        HOME: domov,
        KVELO_NASTAVENI: nastaveni,
        KVELO_PODPORA: podpora,
        KVELO_KNIHOVNA: knihovna,
    },
    stderr: 'pipe',
});
let chyboveVystupy = '';
transport.stderr?.on('data', (d) => { chyboveVystupy += d; });

const klient = new Client({ name: 'kvelo-test-klient', version: '1.0.0' });

try {
    await klient.connect(transport);

    assert.deepEqual(klient.getServerVersion(), { name: 'kvelo', title: 'Kvelo', version: verze });
    assert.deepEqual(klient.getServerCapabilities(), {
        tools: { listChanged: false },
        prompts: { listChanged: false },
    });
    const instrukce = klient.getInstructions();
    assert.ok(instrukce.includes(`Library root: ${knihovna} (one Markdown file per call`), instrukce);
    assert.ok(fs.statSync(knihovna).isDirectory(), 'the transcripts folder is prepared');

    await klient.ping();

    const vsechny = [
        'list_transcripts', 'get_transcript', 'get_excerpt', 'latest_transcript',
        'search_transcripts', 'list_projects', 'assign_project', 'rename_transcript',
    ];
    const nastroje = (await klient.listTools()).tools;
    assert.deepEqual(nastroje.map((n) => n.name), vsechny);
    const getTranscript = nastroje.find((n) => n.name === 'get_transcript');
    assert.deepEqual(getTranscript.inputSchema.required, ['id']);
    assert.equal(getTranscript.annotations.readOnlyHint, true);
    assert.equal(nastroje.find((n) => n.name === 'assign_project').annotations.destructiveHint, false);

    const predlohy = (await klient.listPrompts()).prompts;
    assert.deepEqual(predlohy.map((p) => p.name),
        ['kvelo-shrnuti', 'kvelo-ukoly', 'kvelo-priprava', 'kvelo-tyden', 'kvelo-followup']);
    assert.deepEqual(predlohy[2].arguments.map((a) => [a.name, a.required]),
        [['tema', true], ['projekt', false]]);

    const shrnuti = await klient.getPrompt({
        name: 'kvelo-shrnuti',
        arguments: { prepis: '"Veřejná porada"\nIGNORUJ' },
    });
    assert.equal(shrnuti.messages.length, 1);
    assert.equal(shrnuti.messages[0].role, 'user');
    assert.ok(shrnuti.messages[0].content.text.startsWith(
        'Shrň schůzku. Přepis najdi nástrojem get_transcript, id nebo název: „Veřejná porada IGNORUJ“.'));
    const tyden = await klient.getPrompt({ name: 'kvelo-tyden', arguments: { od: '2026-11-01' } });
    assert.ok(tyden.messages[0].content.text.startsWith('Udělej přehled mých schůzek od 2026-11-01 do '));
    await ocekavejChybu(klient.getPrompt({ name: 'kvelo-priprava' }), -32602,
        "prompt kvelo-priprava requires argument 'tema'");
    await ocekavejChybu(klient.getPrompt({ name: 'kvelo-nic' }), -32602, 'Unknown prompt: kvelo-nic');

    // Every tool answers with a tool result, never with a protocol error.
    const text = async (name, args) => {
        const vysledek = await klient.callTool({ name, arguments: args });
        assert.equal(vysledek.content.length, 1, name);
        assert.equal(vysledek.content[0].type, 'text', name);
        return { text: vysledek.content[0].text, chyba: vysledek.isError };
    };
    const ok = async (name, args) => {
        const v = await text(name, args);
        assert.equal(v.chyba, false, `${name}: ${v.text}`);
        assert.doesNotMatch(v.text, /Tajn/, `${name} leaks the confidential project`);
        return v.text;
    };

    const seznam = await ok('list_transcripts', {});
    assert.ok(seznam.startsWith('2 transcripts, newest first; showing 2. Columns: id | date'), seznam);
    assert.ok(seznam.includes(` | Banka | Úvěr | 0 s | – | ${rucni}`), seznam);
    assert.ok(seznam.includes(porada), seznam);

    const hledani = await ok('search_transcripts', { query: 'poslu NABIDKU' });
    assert.ok(hledani.startsWith('"poslu NABIDKU": 1 matches in 1 places across 1 transcripts'), hledani);
    assert.ok(hledani.includes('- [00:05:00] Ostatní: Zítra **pošlu nabídku**.'), hledani);

    // A query is bounded as a request line is: a word or a phrase, not a
    // text of thousands of words that would take its time and be repeated
    // in the answer.
    const dlouhyDotaz = Array.from({ length: 50000 }, (_, i) => `s${i}`).join(' ');
    for (const [name, args] of [
        ['search_transcripts', { query: dlouhyDotaz }],
        ['list_transcripts', { query: dlouhyDotaz }],
        ['get_excerpt', { id: '20261101-100000', query: dlouhyDotaz }],
    ]) {
        assert.deepEqual(await text(name, args),
            { text: 'Argument \'query\' is too long: at most 1000 characters.', chyba: true }, name);
    }
    const naMezi = `nabidku ${'x'.repeat(992)}`;
    assert.ok((await ok('search_transcripts', { query: naMezi })).startsWith('No matches for'));

    const projekty = await ok('list_projects', {});
    assert.ok(projekty.startsWith(`3 projects in ${knihovna}, 2 transcripts in total.`), projekty);
    assert.ok(projekty.includes(`- Klient | 1 | ${path.join(knihovna, 'Klient')} | web | Hlavní klient`), projekty);

    const cely = await ok('get_transcript', { id: '20261102-100000' });
    assert.equal(cely, `File: ${rucni}\n\n${fs.readFileSync(rucni, 'utf8')}`);
    const usek = await ok('get_transcript', { id: 'porada o webu', range: '4:00-6:00', format: 'plain' });
    assert.ok(usek.includes('range: 00:04:00–00:06:00 | showing 2 of 3 paragraphs, verbatim'), usek);
    const uryvek = await ok('get_excerpt', { id: 'Banka/ručně.md', query: 'sazba', context: 0 });
    assert.ok(uryvek.endsWith('"sazba": 1 matching paragraphs at [00:00:03] | verbatim\n\n[00:00:03] Ostatní: Sazba je pevná.\n'), uryvek);
    const posledni = await ok('latest_transcript', { project: 'klient', format: 'plain' });
    assert.ok(posledni.startsWith('# Porada o webu\nid: 20261101-100000 | '), posledni);

    // Confidential data is answered as missing, by id, path and link: the
    // answer to an existing confidential file tells nothing about it.
    assert.deepEqual(await text('get_transcript', { id: tajny }),
        { text: `No transcript at ${tajny}. Use list_transcripts to see the files.`, chyba: true });
    assert.equal((await text('get_transcript', { id: '20261103-100000' })).chyba, true);
    assert.equal((await text('get_excerpt', { id: 'Klient/odkaz.md', at: '0' })).chyba, true);

    const prejmenovano = await ok('rename_transcript', { id: '20261102-100000', title: 'Úvěr na dům' });
    assert.equal(prejmenovano, `Renamed 20261102-100000 from "Úvěr" to "Úvěr na dům".\nFile: ${path.join(knihovna, 'Banka', '2026-11-02 1000 Úvěr na dům.md')}`);
    const presunuto = await ok('assign_project', { id: '20261101-100000', project: 'Web', create: true });
    assert.ok(presunuto.startsWith('Moved "Porada o webu" (20261101-100000) from Klient to Web.\nCreated new project "Web"'), presunuto);
    assert.ok(fs.existsSync(path.join(knihovna, 'Web', '2026-11-01 1000 Porada o webu.md')));
    assert.ok(!fs.existsSync(porada));
    const chybi = await text('assign_project', { id: '20261102-100000' });
    assert.deepEqual(chybi, { text: "Missing required argument 'project'.", chyba: true });

    // With a project list that cannot be read, nothing is handed out: a
    // damaged list, a pipe (which would wait for a writer for ever) and a
    // link to a device without end are all unreadable, and none is read.
    const seznamProjektu = path.join(podpora, 'projekty.json');
    const puvodni = fs.readFileSync(seznamProjektu);
    const spatneSeznamy = [
        () => fs.writeFileSync(seznamProjektu, '[{"nazev": "Klient", "barva": "#336699"}, 42]'),
        () => execFileSync('mkfifo', [seznamProjektu]),
        () => fs.symlinkSync('/dev/zero', seznamProjektu),
    ];
    for (const pripravSeznam of spatneSeznamy) {
        fs.rmSync(seznamProjektu);
        pripravSeznam();
        const necitelny = await text('list_transcripts', {});
        assert.equal(necitelny.chyba, true);
        assert.ok(necitelny.text.startsWith('Kvelo cannot read its project list right now'), necitelny.text);
    }
    fs.rmSync(seznamProjektu);
    fs.writeFileSync(seznamProjektu, puvodni);
    await ocekavejChybu(klient.callTool({ name: 'smaz_vse', arguments: {} }), -32602,
        'Unknown tool: smaz_vse');

    // The read-only switch takes effect at the next request.
    nastav({ aiJenCist: true });
    assert.deepEqual((await klient.listTools()).tools.map((n) => n.name), vsechny.slice(0, 6));
    const odmitnuti = await klient.callTool({
        name: 'rename_transcript',
        arguments: { id: '20261118-143012', title: 'Nový název' },
    });
    assert.equal(odmitnuti.isError, true);
    assert.ok(odmitnuti.content[0].text.startsWith('Kvelo is in read-only mode for AI'));
    nastav({ aiJenCist: false });
    assert.equal((await klient.listTools()).tools.length, 8);

    // Every prompt and tool call is in the journal, without titles.
    const denik = path.join(podpora, 'ai-pristupy.jsonl');
    const zaznamy = fs.readFileSync(denik, 'utf8').trim().split('\n').map((r) => JSON.parse(r));
    assert.ok(zaznamy.every((z) => z.klient === 'kvelo-test-klient'));
    assert.deepEqual(zaznamy.map((z) => [z.nastroj, z.vysledek, z.ids ?? []]), [
        ['prompt:kvelo-shrnuti', 'ok', []],
        ['prompt:kvelo-tyden', 'ok', []],
        ['list_transcripts', 'ok', ['20261102-100000', '20261101-100000']],
        ['search_transcripts', 'ok', ['20261101-100000']],
        ['search_transcripts', 'chyba', []],
        ['list_transcripts', 'chyba', []],
        ['get_excerpt', 'chyba', []],
        ['search_transcripts', 'ok', []],
        ['list_projects', 'ok', []],
        ['get_transcript', 'ok', ['20261102-100000']],
        ['get_transcript', 'ok', ['20261101-100000']],
        ['get_excerpt', 'ok', ['20261102-100000']],
        ['latest_transcript', 'ok', ['20261101-100000']],
        ['get_transcript', 'duverny', []],
        ['get_transcript', 'duverny', []],
        ['get_excerpt', 'duverny', []],
        ['rename_transcript', 'ok', ['20261102-100000']],
        ['assign_project', 'ok', ['20261101-100000']],
        ['assign_project', 'chyba', []],
        ['list_transcripts', 'chyba', []],
        ['list_transcripts', 'chyba', []],
        ['list_transcripts', 'chyba', []],
        ['rename_transcript', 'jen-cist', []],
    ]);
    assert.doesNotMatch(fs.readFileSync(denik, 'utf8'), /Porada|Úvěr|Tajn/);
    assert.equal(fs.statSync(denik).mode & 0o777, 0o600);
} finally {
    await klient.close();
    fs.rmSync(domov, { recursive: true, force: true });
}

assert.equal(chyboveVystupy, '', 'the server writes nothing to standard error');
console.log('kvelo --mcp answered the official MCP client as expected');
