// Needs a module of its own that is not beside it: the script ends at once, before it registers.
// A test that puts parts/bridge.cjs in place (it hands on to the shared test plugin) lets the
// next start register.
require('./parts/bridge.cjs')(__dirname);
