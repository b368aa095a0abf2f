#pragma once
// The functions of web_bridge.js, the page's side of the browser host.
extern "C" {

// Mounts `folder` on the browser's storage and loads it; calls done(user, loaded) when it has.
void ropefall_saves_open(const char* folder, void (*done)(void* user, int loaded), void* user);
// Copies the folder to the browser's storage (overlapping writes are coalesced).
void ropefall_saves_write();
// 1 when every write asked for has reached the browser's storage.
int ropefall_saves_settled();

// 1 when the browser can make sound (the context may still be suspended).
int ropefall_audio_open();
int ropefall_audio_running();
double ropefall_audio_queued_seconds();
// `planar`: `channels` runs of `frames` samples each, one channel after the other.
void ropefall_audio_push(const float* planar, int frames, int channels, int rate, double leadSeconds);

int ropefall_can_vibrate();
void ropefall_vibrate(int milliseconds);

void ropefall_page_colour(int red, int green, int blue);
void ropefall_on_page_hide(void (*hidden)(void* user), void (*shown)(void* user), void* user);
// Calls changed(user) whenever the size of the `stage` element changes, with or without a
// resize of the window.
void ropefall_on_stage_resize(const char* stage, void (*changed)(void* user), void* user);
}
