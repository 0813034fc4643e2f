// The test videos of the background tests, written inside the tests with FFmpeg's libraries.
#include "../background/support_mediakit.cpp"
