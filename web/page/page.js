// Starts the game on this page: sizes the canvas, fetches the content packages the
// screen needs with a progress bar, checks them, and runs lumora.js. What a test reads:
//   window.lumoraStatus   "loading", "running", "error" (#status says why) or "done"
//   window.lumoraExit     the exit status of a finished session (0, 2 bad script, 3 failed expectation)
//   window.lumoraTrace    the trace, one object an event
//   window.lumoraShots    screenshots of a session script by name, as PNG data URLs
//   window.lumoraResults  the RESULT lines of ?bench=1
//   window.lumoraStorage  {pending, syncs}: the writable folder's write-through to IndexedDB
//   window.lumoraFirstFrameMs  milliseconds from the start of the page load to the first frame
// Query: ?script=FILE (beside the page), ?bench=1, ?size=WxH (a window of CSS pixels at a pixel
// ratio of 1; the frame is its portrait column, as for the desktop's --size).
"use strict";

(function () {
  // Pictures for frames of 2000 pixels or more on a side come from the hd set, as the
  // game's own rule picks them.
  const HD_FRAME_EDGE = 2000;
  // A window wider than this share of its height shows the game in a portrait column.
  const PORTRAIT_ASPECT = 0.75;

  const statusText = document.getElementById("status");
  const fill = document.getElementById("fill");
  const canvas = document.getElementById("canvas");

  window.lumoraStatus = "loading";
  window.lumoraTrace = [];
  window.lumoraShots = {};
  window.lumoraResults = [];

  const page = {
    setStatus(status, message, advice = "Reload the page to try again.") {
      if (status === "running" && window.lumoraFirstFrameMs === undefined) {
        window.lumoraFirstFrameMs = Math.round(performance.now());
      }
      window.lumoraStatus = status;
      document.body.classList.toggle("running", status === "running" || status === "done");
      document.body.classList.toggle("error", status === "error");
      if (status === "error") {
        document.body.classList.remove("running");
        statusText.textContent = message + "\n" + advice;
        console.error("lumora: " + message);
      } else if (status === "done" && !window.lumoraScripted) {
        document.body.classList.remove("running");
        statusText.textContent = "Lumora has closed. Reload the page to play again.";
        document.getElementById("bar").style.display = "none";
      }
    },
  };
  window.lumoraPage = page;
  // The first failure is the one the player reads; what fails after it follows from it.
  const fail = (message, advice) => {
    if (window.lumoraStatus !== "error") page.setStatus("error", message, advice);
  };

  const query = new URLSearchParams(location.search);
  const script = query.get("script");
  const bench = query.get("bench") === "1";
  window.lumoraScripted = !!script || bench;

  // The canvas: the whole window in portrait (a wider window shows a portrait column in
  // the middle), sharp at the screen's pixel ratio. The game lays itself out once, for the
  // shape it starts with; a window resized later shows that same shape as large as it fits,
  // its drawing buffer grown or shrunk with it, so nothing is stretched, no world beyond the
  // art shows, and a click lands on what is drawn under it.
  function column() {
    return {w: Math.min(window.innerWidth, Math.round(window.innerHeight * PORTRAIT_ASPECT)), h: window.innerHeight};
  }
  function frameSize() {
    const fixed = /^(\d+)x(\d+)$/.exec(query.get("size") || "");
    if (fixed) {
      // The frame a window of that size gives the game, as the desktop's --size does: one
      // wider than 3 : 4 holds a portrait column of its whole height.
      const h = +fixed[2], w = Math.max(1, Math.min(+fixed[1], Math.round(h * PORTRAIT_ASPECT)));
      return {cssW: w, cssH: h, w, h};
    }
    const ratio = window.devicePixelRatio || 1;
    const {w: cssW, h: cssH} = column();
    return {cssW, cssH, w: Math.round(cssW * ratio), h: Math.round(cssH * ratio)};
  }
  const frame = frameSize();
  canvas.style.width = frame.cssW + "px";
  canvas.style.height = frame.cssH + "px";
  function fitCanvas() {
    const room = column();
    const scale = Math.min(room.w / frame.cssW, room.h / frame.cssH);
    const cssW = Math.max(1, Math.round(frame.cssW * scale));
    const cssH = Math.max(1, Math.round(frame.cssH * scale));
    canvas.style.width = cssW + "px";
    canvas.style.height = cssH + "px";
    // The buffer keeps the frame's shape exactly; the game sizes its drawing to it.
    const ratio = window.devicePixelRatio || 1;
    const h = Math.max(1, Math.round(cssH * ratio));
    const w = Math.max(1, Math.round((h * frame.w) / frame.h));
    // Until the game runs, it sets the buffer itself; while it runs, it follows the
    // buffer on this same resize event, which it hears after the page.
    if (window.lumoraStatus === "running" && (canvas.width !== w || canvas.height !== h)) {
      canvas.width = w;
      canvas.height = h;
    }
  }
  if (!query.get("size")) window.addEventListener("resize", fitCanvas);
  const pictureSet = frame.w >= HD_FRAME_EDGE || frame.h >= HD_FRAME_EDGE ? "hd" : "sd";

  // The browser's back button is the game's back key: the page keeps one history entry
  // of its own to step back from.
  history.pushState({lumora: true}, "");
  window.addEventListener("popstate", () => {
    history.pushState({lumora: true}, "");
    if (window.Module && Module._lumoraBackKey) Module._lumoraBackKey();
  });


  async function fetchChecked(url, what) {
    let response;
    try {
      response = await fetch(url, {cache: "no-cache"});
    } catch (e) {
      throw new Error(`${what} could not be fetched (${e.message}).`);
    }
    if (!response.ok) throw new Error(`${what} is missing on the server (${url}: HTTP ${response.status}).`);
    return response;
  }

  // Verified packages are kept in the page's cache under their checksum, so a later
  // visit (also offline) starts without fetching them again. Browsers offer the cache
  // only to pages from localhost or https.
  const CONTENT_CACHE = "lumora-content";
  const cacheKey = (p) => `${p.data}?sha256=${p.sha256}`;

  async function openContentCache(keep) {
    if (!window.caches) return null;
    try {
      const cache = await caches.open(CONTENT_CACHE);
      const wanted = new Set(keep.map((p) => new URL(cacheKey(p), location.href).href));
      for (const request of await cache.keys()) {
        if (!wanted.has(request.url) && keep.some((p) => request.url.includes(`/${p.data}?`))) await cache.delete(request);
      }
      return cache;
    } catch (e) {
      console.warn("lumora: no content cache: " + e);
      return null;
    }
  }

  async function checkPackage(p, bytes, at) {
    if (at !== p.size) throw new Error(`The game's content (${p.data}) is damaged: ${at} of ${p.size} bytes arrived.`);
    if (window.crypto && crypto.subtle) {
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
      const hex = Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
      if (hex !== p.sha256) throw new Error(`The game's content (${p.data}) is damaged: its checksum does not match.`);
    }
  }

  // Streams the packages in, moving the bar over their total size.
  async function fetchPackages(list) {
    const total = list.reduce((sum, p) => sum + p.size, 0);
    let loaded = 0;
    const show = () => {
      if (window.lumoraStatus === "error") return;
      const percent = Math.min(100, Math.floor((loaded * 100) / total));
      fill.style.width = percent + "%";
      statusText.textContent = `Loading ${percent}%`;
    };
    const cache = await openContentCache(list);
    const buffers = {};
    await Promise.all(list.map(async (p) => {
      const kept = cache && (await cache.match(cacheKey(p)));
      if (kept) {
        const bytes = new Uint8Array(await kept.arrayBuffer());
        if (bytes.length === p.size) {
          loaded += p.size;
          show();
          buffers[p.data] = bytes.buffer;
          return;
        }
      }
      const response = await fetchChecked(p.data, `The game's content (${p.data})`);
      const reader = response.body.getReader();
      const bytes = new Uint8Array(p.size);
      let at = 0;
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        if (at + value.length > p.size) throw new Error(`The game's content (${p.data}) is damaged: it is larger than this build's.`);
        bytes.set(value, at);
        at += value.length;
        loaded += value.length;
        show();
      }
      await checkPackage(p, bytes, at);
      if (cache) await cache.put(cacheKey(p), new Response(bytes)).catch((e) => console.warn("lumora: content not kept: " + e));
      buffers[p.data] = bytes.buffer;
    }));
    return buffers;
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const tag = document.createElement("script");
      tag.src = src;
      tag.onload = resolve;
      tag.onerror = () => reject(new Error(`${src} could not be loaded.`));
      document.body.appendChild(tag);
    });
  }

  // Asked before anything is downloaded: without WebGL the content would arrive for nothing.
  function canDraw() {
    try {
      const gl = document.createElement("canvas").getContext("webgl");
      if (!gl) return false;
      const lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  async function start() {
    if (!canDraw()) {
      fail("This browser cannot draw the game: WebGL is not available.",
           "Turn on hardware acceleration in the browser's settings, or open the page in another browser.");
      return;
    }
    if ("serviceWorker" in navigator && !window.lumoraScripted) {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("lumora: no offline copy: " + e));
    }
    const listing = await (await fetchChecked("packages.json", "The list of the game's content")).json();
    const packages = [listing.common, listing[pictureSet]];
    let scriptText = null;
    if (script) {
      scriptText = await (await fetchChecked(script, `The session script ${script}`)).text();
    }
    const buffers = await fetchPackages(packages);
    statusText.textContent = "Starting";

    const args = ["--frame", `${frame.w}x${frame.h}`];
    if (script) args.push("--script", "/session/script.txt");
    if (bench) args.push("--bench");
    window.Module = {
      canvas,
      arguments: args,
      getPreloadedPackage: (name) => {
        const buffer = buffers[name];
        delete buffers[name];
        return buffer;
      },
      preRun: [() => {
        if (scriptText === null) return;
        Module.FS.mkdir("/session");
        Module.FS.writeFile("/session/script.txt", scriptText);
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => fail(`The game stopped: ${what}`),
    };
    for (const p of packages) await loadScript(p.loader);
    await loadScript("lumora.js");
  }

  window.addEventListener("error", (event) => fail(`The game stopped: ${event.message}`));
  // A browser may take the drawing away (a graphics reset, a phone short of memory). The
  // game waits for it and draws on when it comes back; a browser that keeps it leaves the
  // player told, rather than looking at a still picture, until it does come back.
  const LOST_PATIENCE_MS = 5000;
  let lostTimer = null;
  let lostShown = false;
  canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    if (window.lumoraStatus !== "running") return;
    lostTimer = setTimeout(() => {
      lostShown = true;
      fail("The browser took the game's picture away (its WebGL context was lost).", "Reload the page to play on.");
    }, LOST_PATIENCE_MS);
  });
  canvas.addEventListener("webglcontextrestored", () => {
    clearTimeout(lostTimer);
    lostTimer = null;
    if (lostShown && window.lumoraStatus === "error") page.setStatus("running");
    lostShown = false;
  });
  start().catch((e) => fail(e.message));
})();
