// The shared test plugin (tests/plugins/support/fixtureplugin.cjs), named by the test.
require(process.env.KX_FIXTURE_PLUGIN)(__dirname);
