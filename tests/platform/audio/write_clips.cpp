// Writes the game's synthesised clips as 16-bit WAV files into a folder (default: the current
// one), to listen to them and measure them, e.g. `sox --i rope_snap.wav`, `sox rope_snap.wav -n stat`.
#include <filesystem>
#include <iostream>

#include "audio/synth.h"
#include "audio/wav_writer.h"

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
  const audio::Synth synth;
  bool ok = true;
  for (const audio::AudioClip& clip : {synth.RopeSnap(), synth.BallDrop(), synth.SaleChime()}) {
    const std::filesystem::path file = folder / (clip.name + ".wav");
    ok = audio::WriteWav16(file, clip) && ok;
    std::cout << file.string() << ": " << clip.DurationSeconds() << " s\n";
  }
  return ok ? 0 : 1;
}
