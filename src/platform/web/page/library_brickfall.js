// The page's side of the web backend: text through canvas 2D, Web Audio,
// localStorage, the ad bridge, fetch and the page's address.
mergeInto(LibraryManager.library, {
  $BF: {
    textCanvas: null,
    fontOf: function (px, bold) {
      return (bold ? 'bold ' : '') + px + 'px "WenQuanYi Micro Hei", "Noto Sans CJK SC", "PingFang SC", "Microsoft YaHei", sans-serif';
    },
    context2d: function () {
      if (!BF.textCanvas) BF.textCanvas = document.createElement('canvas');
      return BF.textCanvas.getContext('2d');
    },
    audio: null,
    buffers: {},
    voices: {},
    nextBuffer: 1,
    nextVoice: 1,
    // For the page's test: what reached Web Audio. Each buffer's length, rate
    // and loudest sample, and the buffers started, newest last.
    bufferInfo: {},
    started: 0,
    recent: [],
    audioReport: function () {
      var ctx = BF.audio, playing = 0, loops = 0;
      Object.keys(BF.voices).forEach(function (k) {
        var v = BF.voices[k];
        if (v.playing) { ++playing; if (v.src.loop) ++loops; }
      });
      return {
        state: ctx ? ctx.state : 'none',
        buffers: Object.keys(BF.buffers).length,
        started: BF.started,
        playing: playing,
        loops: loops,
        recent: BF.recent.map(function (id) { return BF.bufferInfo[id] || null; }),
      };
    },
    audioContext: function () {
      if (BF.audio) return BF.audio;
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return null;
      BF.audio = new Ctx();
      // Browsers start sound only after the player touches the page.
      var resume = function () { if (BF.audio.state !== 'running') BF.audio.resume(); };
      ['pointerdown', 'touchend', 'keydown'].forEach(function (e) { window.addEventListener(e, resume, true); });
      return BF.audio;
    },
  },

  $BF__postset: 'window.brickfallAudio = function () { return BF.audioReport(); };',

  brickfall_js_text_texture__deps: ['$BF'],
  brickfall_js_text_texture: function (text, px, bold, widthOut, heightOut) {
    var s = UTF8ToString(text);
    var g = BF.context2d();
    var font = BF.fontOf(px, bold);
    g.font = font;
    var m = g.measureText(s);
    var ascent = Math.ceil(m.fontBoundingBoxAscent), descent = Math.ceil(m.fontBoundingBoxDescent);
    var w = Math.max(1, Math.ceil(m.width)), h = Math.max(1, ascent + descent);
    g.canvas.width = w;
    g.canvas.height = h;
    g.font = font;  // resizing the canvas resets its state
    g.fillStyle = '#ffffff';
    g.textBaseline = 'alphabetic';
    g.fillText(s, 0, ascent);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, g.canvas);
    HEAP32[widthOut >> 2] = w;
    HEAP32[heightOut >> 2] = h;
  },

  brickfall_js_text_width__deps: ['$BF'],
  brickfall_js_text_width: function (text, px, bold) {
    var g = BF.context2d();
    g.font = BF.fontOf(px, bold);
    return g.measureText(UTF8ToString(text)).width;
  },

  brickfall_js_font_height__deps: ['$BF'],
  brickfall_js_font_height: function (px, bold) {
    var g = BF.context2d();
    g.font = BF.fontOf(px, bold);
    var m = g.measureText('国');
    return Math.ceil(m.fontBoundingBoxAscent) + Math.ceil(m.fontBoundingBoxDescent);
  },

  brickfall_js_audio_buffer__deps: ['$BF'],
  brickfall_js_audio_buffer: function (samples, count, rate) {
    var ctx = BF.audioContext();
    if (!ctx || count <= 0) return 0;
    var buffer = ctx.createBuffer(1, count, rate);
    var data = buffer.getChannelData(0);
    var base = samples >> 1, peak = 0;
    for (var i = 0; i < count; ++i) {
      data[i] = HEAP16[base + i] / 32768;
      peak = Math.max(peak, Math.abs(data[i]));
    }
    var id = BF.nextBuffer++;
    BF.buffers[id] = buffer;
    BF.bufferInfo[id] = { length: count, rate: rate, peak: peak };
    return id;
  },

  brickfall_js_audio_free__deps: ['$BF'],
  brickfall_js_audio_free: function (id) { delete BF.buffers[id]; delete BF.bufferInfo[id]; },

  brickfall_js_audio_play__deps: ['$BF'],
  brickfall_js_audio_play: function (id, volume, loop) {
    var ctx = BF.audioContext(), buffer = BF.buffers[id];
    if (!ctx || !buffer) return -1;
    var voice = BF.nextVoice++;
    // Before the page may sound, a one-shot would only pile up and burst out later.
    if (ctx.state !== 'running' && !loop) return voice;
    var src = ctx.createBufferSource(), gain = ctx.createGain();
    src.buffer = buffer;
    src.loop = !!loop;
    gain.gain.value = volume;
    src.connect(gain);
    gain.connect(ctx.destination);
    var v = { src: src, gain: gain, playing: true };
    src.onended = function () { v.playing = false; delete BF.voices[voice]; };
    BF.voices[voice] = v;
    src.start();
    ++BF.started;
    BF.recent.push(id);
    if (BF.recent.length > 64) BF.recent.shift();
    return voice;
  },

  brickfall_js_audio_stop__deps: ['$BF'],
  brickfall_js_audio_stop: function (voice) {
    var v = BF.voices[voice];
    if (!v) return;
    v.playing = false;
    delete BF.voices[voice];
    try { v.src.stop(); } catch (e) {}
  },

  brickfall_js_audio_volume__deps: ['$BF'],
  brickfall_js_audio_volume: function (voice, volume) {
    var v = BF.voices[voice];
    if (v) v.gain.gain.value = volume;
  },

  brickfall_js_audio_playing__deps: ['$BF'],
  brickfall_js_audio_playing: function (voice) {
    var v = BF.voices[voice];
    return v && v.playing ? 1 : 0;
  },

  brickfall_js_storage_get__deps: ['$stringToNewUTF8'],
  brickfall_js_storage_get: function (item) {
    try {
      var v = window.localStorage.getItem(UTF8ToString(item));
      return v === null ? 0 : stringToNewUTF8(v);
    } catch (e) {
      return 0;
    }
  },

  brickfall_js_storage_set: function (item, value) {
    try {
      window.localStorage.setItem(UTF8ToString(item), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  brickfall_js_bridge_call: function (method, args, simulated) {
    var bridge = window.BrickfallAds;
    if (!bridge || typeof bridge.call !== 'function') return 0;
    bridge.call(UTF8ToString(method), JSON.parse(UTF8ToString(args)), !!simulated);
    return 1;
  },

  brickfall_js_fetch__deps: ['$stringToNewUTF8', 'malloc', 'free'],
  brickfall_js_fetch: function (id, url, timeoutMs, maxBody) {
    var address = UTF8ToString(url);
    var answer = function (status, bytes, error) {
      var body = 0, len = 0;
      if (bytes && bytes.length > 0) {
        len = bytes.length;
        body = _malloc(len);
        HEAPU8.set(bytes, body);
      }
      var err = stringToNewUTF8(error || '');
      _brickfall_web_answer(id, status, body, len, err);
      if (body) _free(body);
      _free(err);
    };
    var abort = new AbortController();
    var timer = setTimeout(function () { abort.abort(); }, timeoutMs);
    fetch(address, { signal: abort.signal, credentials: 'omit' }).then(function (r) {
      return r.arrayBuffer().then(function (buf) {
        clearTimeout(timer);
        if (buf.byteLength > maxBody) answer(r.status, null, 'body larger than ' + maxBody + ' bytes');
        else answer(r.status, new Uint8Array(buf), '');
      });
    }).catch(function (e) {
      clearTimeout(timer);
      answer(0, null, String(e && e.name === 'AbortError' ? 'timed out' : e));
    });
  },

  // The page's env(safe-area-inset-*) in CSS pixels, read off a hidden probe
  // that takes them as its padding (top, right, bottom, left into four floats).
  brickfall_js_safe_insets: function (out) {
    var probe = document.getElementById('safe-area-probe');
    if (!probe) {
      probe = document.createElement('div');
      probe.id = 'safe-area-probe';
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
        'env(safe-area-inset-left,0px)';
      document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft].forEach(function (v, i) {
      HEAPF32[(out >> 2) + i] = parseFloat(v) || 0;
    });
  },

  // `path` on the page's own server as a whole address, or 0 when it would
  // leave the page's origin.
  brickfall_js_same_origin: function (path, out, size) {
    var p = UTF8ToString(path);
    if (p.charAt(0) !== '/' || p.charAt(1) === '/' || p.indexOf('\\') >= 0) return 0;
    try {
      var url = new URL(p, window.location.origin);
      if (url.origin !== window.location.origin) return 0;
      stringToUTF8(url.href, out, size);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  brickfall_js_query_param: function (name, out, size) {
    var v = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || '';
    stringToUTF8(v, out, size);
  },

  brickfall_js_language: function (out, size) {
    var lang = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    stringToUTF8(lang, out, size);
  },

  brickfall_js_open_link: function (url) { window.open(UTF8ToString(url), '_blank', 'noopener'); },

  brickfall_js_wall_ms: function () { return Date.now(); },

  brickfall_js_page_ready: function () {
    if (typeof Module.onPageReady === 'function') Module.onPageReady();
  },

  brickfall_js_page_quit: function () {
    if (typeof Module.onPageQuit === 'function') Module.onPageQuit();
  },
});
