// The node build reads the process's own environment (NO87), as the native
// program does; emscripten's default environment is a made-up one.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  for (const name of Object.keys(ENV)) delete ENV[name];
  Object.assign(ENV, process.env);
}]);
