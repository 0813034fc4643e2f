// The command plugin of the tests (tests/plugins/support/commandplugin.cjs), named by the test.
require(process.env.KX_COMMAND_PLUGIN)(__dirname);
