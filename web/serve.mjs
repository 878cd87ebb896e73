// Serves the built page on this machine only and prints the one address to open.
//   node web/serve.mjs [SITE_DIR] [PORT]   (default build/web, 8080)
import { resolve } from 'node:path';

import { serve } from './test/cdp.mjs';

const site = resolve(process.argv[2] || 'build/web');
const port = Number(process.argv[3] || 8080);
try {
  const { url } = await serve(site, port);
  console.log(`Bunstack is at ${url} (Ctrl-C stops the server)`);
} catch (e) {
  console.error(`web: cannot serve on 127.0.0.1:${port}: ${e.message}; give another port: ./dev.sh web PORT`);
  process.exit(1);
}
