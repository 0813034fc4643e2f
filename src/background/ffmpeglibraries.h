#pragma once

#include <QString>

// FFmpeg's libraries are opened when a video or sound is first read or written, not when the
// program starts: most runs never touch one, and the libraries with their codecs are several
// MiB. The program is compiled against FFmpeg's headers only; ffmpeglibraries.cpp gives every
// FFmpeg function it calls a stand-in that forwards to the library's own, opened on first call.
namespace FFmpegLibraries {

// Opens the libraries (once per process) and tells whether all of them are there. On failure
// `error`, when given, says which library is missing and why. A stand-in called without them
// does nothing and returns FFmpeg's "not implemented" error or null.
bool load(QString *error = nullptr);

} // namespace FFmpegLibraries
