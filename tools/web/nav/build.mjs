// build.mjs -- bundles src/nav-bridge.js with the WebAssembly build of Recast/Detour (inlined)
// into dist/nav-bridge.js, one classic script for the page (and the node test).
//   node build.mjs [OUT_FILE]
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = process.argv[2] ?? path.join(here, 'dist', 'nav-bridge.js');
await build({
  entryPoints: [path.join(here, 'src', 'nav-bridge.js')],
  bundle: true,
  format: 'iife',
  platform: 'neutral',
  mainFields: ['module', 'main'],
  target: 'es2020',
  minify: true,
  legalComments: 'eof',
  outfile: out,
  logLevel: 'warning',
});
console.log(`nav-bridge: wrote ${out}`);
