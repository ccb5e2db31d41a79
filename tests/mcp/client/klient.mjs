// Drives `kvelo --mcp` with the official MCP client over standard input and
// output, the way desktop chat clients and code editors start it: a fresh
// temporary home, almost no environment, and checks on every answer.
//
// Usage: node klient.mjs <path of kvelo>

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { McpError } from '@modelcontextprotocol/sdk/types.js';

const kvelo = process.argv[2];
assert.ok(kvelo, 'usage: node klient.mjs <path of kvelo>');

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

    assert.deepEqual(klient.getServerVersion(), { name: 'kvelo', title: 'Kvelo', version: '0.1.0' });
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
    for (const jmeno of vsechny) {
        const vysledek = await klient.callTool({ name: jmeno, arguments: { id: '20261118-143012' } });
        assert.equal(typeof vysledek.isError, 'boolean', jmeno);
        assert.equal(vysledek.content.length, 1, jmeno);
        assert.equal(vysledek.content[0].type, 'text', jmeno);
    }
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

    // Every prompt handed out and the refusal are in the journal, without titles.
    const denik = path.join(podpora, 'ai-pristupy.jsonl');
    const zaznamy = fs.readFileSync(denik, 'utf8').trim().split('\n').map((r) => JSON.parse(r));
    assert.deepEqual(zaznamy.map((z) => [z.nastroj, z.vysledek, z.klient]), [
        ['prompt:kvelo-shrnuti', 'ok', 'kvelo-test-klient'],
        ['prompt:kvelo-tyden', 'ok', 'kvelo-test-klient'],
        ['rename_transcript', 'jen-cist', 'kvelo-test-klient'],
    ]);
    assert.equal(fs.statSync(denik).mode & 0o777, 0o600);
} finally {
    await klient.close();
    fs.rmSync(domov, { recursive: true, force: true });
}

assert.equal(chyboveVystupy, '', 'the server writes nothing to standard error');
console.log('kvelo --mcp answered the official MCP client as expected');
