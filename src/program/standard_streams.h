#pragma once
// Standard input, output and error, kept open: one the program was started without (`2>&-`) is
// opened on /dev/null, so no file the run opens takes its number and gets its lines.
namespace program {

void KeepStandardStreamsOpen();

}  // namespace program
