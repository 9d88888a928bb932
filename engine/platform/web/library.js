// The page's side that SDL 2.26 expects of a newer emscripten than Debian's 3.1.6: two library
// functions its audio and event code call, pulled in through a function the runner calls once.
mergeInto(LibraryManager.library, {
  gleamora_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  gleamora_sdl_needs: function () {},
});
