// The translation unit that precompiles the Qt headers the core's folders share.
