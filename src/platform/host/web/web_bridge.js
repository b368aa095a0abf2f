// The page's side of the browser host (host/web): saves in the browser's storage, sound through
// Web Audio, the vibration call, the colour around the canvas and the page being hidden. Linked
// with --js-library; each function below is called from the host's C++.
mergeInto(LibraryManager.library, {
  // Saves: a folder of the virtual file system kept in IndexedDB. Writes that overlap are
  // coalesced: one runs, and one more follows it if anything asked meanwhile. `asked` counts the
  // writes asked for, `done` how many of them the storage holds. While the storage refuses them
  // (a full quota, a private window) the console says so once and the page tells the player that
  // progress is not being kept (Module.onSavesKept), until a write goes through again;
  // Module.ropefallSaveFailures counts the refused writes.
  $RopefallSaves: {folder: null, writing: false, again: false, asked: 0, done: 0, failing: false},

  $ropefallSavesKept__deps: ['$RopefallSaves'],
  $ropefallSavesKept: function(kept, why) {
    var saves = RopefallSaves;
    if (!kept) Module['ropefallSaveFailures'] = (Module['ropefallSaveFailures'] || 0) + 1;
    if (kept === !saves.failing) return;
    saves.failing = !kept;
    if (kept) {
      out('[info] saves: the browser storage takes the saves again');
    } else {
      err('[warning] saves: ' + why + '; progress is not kept until the browser storage takes it again');
    }
    if (Module['onSavesKept']) Module['onSavesKept'](kept);
  },

  ropefall_saves_open__deps: ['$RopefallSaves', '$FS', '$IDBFS', '$ropefallSavesKept'],
  ropefall_saves_open: function(folder, done, user) {
    var path = UTF8ToString(folder);
    try {
      FS.mkdirTree(path);
      FS.mount(IDBFS, {}, path);
    } catch (error) {
      ropefallSavesKept(false, 'cannot keep ' + path + ' in the browser storage (' + error + ')');
      {{{ makeDynCall('vii', 'done') }}}(user, 0);
      return;
    }
    RopefallSaves.folder = path;
    FS.syncfs(true, function(error) {
      if (error) err('[warning] saves: cannot read the browser storage (' + error + '); starting afresh');
      {{{ makeDynCall('vii', 'done') }}}(user, error ? 0 : 1);
    });
  },

  ropefall_saves_write__deps: ['$RopefallSaves', '$FS', '$ropefallSavesKept'],
  ropefall_saves_write: function() {
    var saves = RopefallSaves;
    if (!saves.folder) return;
    saves.asked++;
    if (saves.writing) {
      saves.again = true;
      return;
    }
    saves.writing = true;
    var asked = saves.asked;
    FS.syncfs(false, function(error) {
      saves.writing = false;
      if (error) {
        ropefallSavesKept(false, 'cannot write to the browser storage (' + error + ')');
      } else {
        saves.done = asked;
        ropefallSavesKept(true);
      }
      if (saves.again) {
        saves.again = false;
        _ropefall_saves_write();
      }
    });
  },

  ropefall_saves_settled__deps: ['$RopefallSaves'],
  ropefall_saves_settled: function() {
    return RopefallSaves.done === RopefallSaves.asked ? 1 : 0;
  },

  // Sound: the mixer's samples are scheduled back to back as short buffers. Browsers let a page
  // start an audio context only from a user's gesture (and warn about one made earlier), so the
  // context is made at the first of them. A finger's touchstart is no gesture yet: its touchend is.
  $RopefallAudio: {context: null, next: 0},

  ropefall_audio_open__deps: ['$RopefallAudio'],
  ropefall_audio_open: function() {
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return 0;
    var start = function() {
      var audio = RopefallAudio;
      if (!audio.context) {
        try {
          audio.context = new AudioContextType();
        } catch (error) {
          return;
        }
      }
      if (audio.context.state === 'suspended') audio.context.resume();
    };
    ['touchend', 'mousedown', 'keydown'].forEach(function(name) {
      document.addEventListener(name, start, true);
    });
    return 1;
  },

  ropefall_audio_running__deps: ['$RopefallAudio'],
  ropefall_audio_running: function() {
    return RopefallAudio.context && RopefallAudio.context.state === 'running' ? 1 : 0;
  },

  ropefall_audio_queued_seconds__deps: ['$RopefallAudio'],
  ropefall_audio_queued_seconds: function() {
    var audio = RopefallAudio;
    return audio.context ? Math.max(0, audio.next - audio.context.currentTime) : 0;
  },

  // Plays `frames` float frames at `rate` after what is queued (or, after a gap, a little ahead of
  // now): channel after channel, `frames` samples each, copied into the buffer whole.
  ropefall_audio_push__deps: ['$RopefallAudio'],
  ropefall_audio_push: function(planar, frames, channels, rate, lead) {
    var audio = RopefallAudio;
    var buffer = audio.context.createBuffer(channels, frames, rate);
    var first = planar >> 2;
    for (var c = 0; c < channels; ++c) {
      buffer.copyToChannel(HEAPF32.subarray(first + c * frames, first + (c + 1) * frames), c);
    }
    var source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.context.destination);
    var start = Math.max(audio.next, audio.context.currentTime + lead);
    source.start(start);
    audio.next = start + buffer.duration;
  },

  // Haptics: the vibration call, where the browser has one. Browsers refuse it (with a console
  // line) before the player has touched the page, so until then it is not called.
  ropefall_can_vibrate: function() {
    return typeof navigator.vibrate === 'function' ? 1 : 0;
  },

  ropefall_vibrate: function(milliseconds) {
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(milliseconds);
  },

  // The page around the canvas, in the colour the game draws at the canvas's edges.
  ropefall_page_colour: function(red, green, blue) {
    var colour = 'rgb(' + red + ',' + green + ',' + blue + ')';
    document.body.style.backgroundColor = colour;
    var meta = document.querySelector('meta[name="theme-color"]');
    if (meta) meta.setAttribute('content', colour);
  },

  // The page is being left (closed, navigated away, put in the back-forward cache): the host
  // writes its saves. pageshow brings a page back from that cache.
  ropefall_on_page_hide: function(hidden, shown, user) {
    window.addEventListener('pagehide', function() {
      {{{ makeDynCall('vi', 'hidden') }}}(user);
    });
    window.addEventListener('pageshow', function(event) {
      if (event.persisted) {{{ makeDynCall('vi', 'shown') }}}(user);
    });
  },

  // The stage's size can change with no resize of the window: the safe area's insets change
  // when the game goes full screen or the phone turns.
  ropefall_on_stage_resize: function(stage, changed, user) {
    var element = document.querySelector(UTF8ToString(stage));
    if (!element || typeof ResizeObserver !== 'function') return;
    new ResizeObserver(function() { {{{ makeDynCall('vi', 'changed') }}}(user); }).observe(element);
  },
});
