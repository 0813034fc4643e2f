// The upload tests make their GIFs and videos with the same FFmpeg kit as the background tests.
#include "../background/support_mediakit.cpp"
