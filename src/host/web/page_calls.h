// The page's functions (web_library.js) that the web host calls.
#pragma once

#include <cstdint>

extern "C" {
// Sleeps up to ms (with no limit when negative), less when a key or the player's return
// comes (Asyncify).
void gormelax_wait(int ms);
// The game's clock, which stands still while the player is away from the page.
double gormelax_now_ms();
int gormelax_away();
int gormelax_take_key(char* code, int code_size, int* character, int* modifiers);
// The 720 x 400 picture, of which the area given changed.
void gormelax_show_picture(const void* pixels, int x, int y, int width, int height);
void gormelax_publish(const void* grid, const void* cursor, const void* glyphs);
int gormelax_audio_rate();
void gormelax_play_note(int frequency_hz, double start_ms, double length_ms, double now_ms);
void gormelax_silence();
double gormelax_queue_music(const std::int16_t* samples, int frames, int rate_hz);
double gormelax_music_ahead_ms();
void gormelax_stop_music();
// Fetches a file served beside the page into the file system, without waiting: its state
// is 0 while it comes, 1 once it has, 2 when it failed, with why in the buffer.
void gormelax_fetch_start(const char* name);
int gormelax_fetch_state(char* why, int why_size);
void gormelax_fetch_abandon();
// Tells the page's tests a key the console got.
void gormelax_key_seen(const char* key, int length);
void gormelax_program_ended(int exit_code);
}
