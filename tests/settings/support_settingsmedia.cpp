// The boot-logo tests make their GIFs with the same FFmpeg kit as the background tests.
#include "../background/support_mediakit.cpp"
