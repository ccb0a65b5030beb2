// SPDX-License-Identifier: GPL-3.0-or-later
// libmpv and FluidSynth, opened the first time one of their functions is
// called instead of when the program starts. libmpv alone brings in some 230
// shared libraries (FFmpeg, every audio output, fonts, subtitles, speech);
// having the dynamic loader map and bind them before main() took most of the
// time to the first window and most of its memory. The engine is made after
// the window shows, so the loading happens then.
//
// Each function the program calls is defined here with the very declaration
// of the library's header (the compiler checks it) and forwards to the
// library's own, looked up once. The program's binary does not export these
// definitions, so the libraries' own calls never land here. When a library
// cannot be opened the functions fail the way the engine already handles:
// mpv_create and new_fluid_synth give null.
#include "playback/lazylibraries.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

#include <cstdio>
#include <mutex>

namespace {

struct Library {
  const char* soname;
  std::once_flag opened;
  void* handle = nullptr;
};

Library mpvLibrary{TUNORAMA_MPV_SONAME, {}, nullptr};
Library fluidLibrary{TUNORAMA_FLUIDSYNTH_SONAME, {}, nullptr};

void* symbolOf(Library& library, const char* name) {
  std::call_once(library.opened, [&library] {
    library.handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
    if (!library.handle) std::fprintf(stderr, "tunorama: %s\n", dlerror());
  });
  return library.handle ? dlsym(library.handle, name) : nullptr;
}

// mpv_wait_event never gives null; this is what it gives without a library.
mpv_event noEvent{};

}  // namespace

// Defines `name` with the header's declaration, forwarding to the library's
// function; `failed` is the result when the library is missing.
#define TUNORAMA_FORWARD(library, failed, ret, name, params, args)                       \
  extern "C" ret name params {                                                           \
    static const auto real = reinterpret_cast<decltype(&name)>(symbolOf(library, #name)); \
    if (!real) return failed;                                                            \
    return real args;                                                                    \
  }

// libmpv's client, stream and render functions.
TUNORAMA_FORWARD(mpvLibrary, nullptr, mpv_handle*, mpv_create, (void), ())
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_initialize, (mpv_handle * ctx), (ctx))
TUNORAMA_FORWARD(mpvLibrary, , void, mpv_terminate_destroy, (mpv_handle * ctx), (ctx))
TUNORAMA_FORWARD(mpvLibrary, , void, mpv_destroy, (mpv_handle * ctx), (ctx))
TUNORAMA_FORWARD(mpvLibrary, nullptr, mpv_handle*, mpv_create_client, (mpv_handle * ctx, const char* name),
                 (ctx, name))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_request_log_messages,
                 (mpv_handle * ctx, const char* min_level), (ctx, min_level))
TUNORAMA_FORWARD(mpvLibrary, , void, mpv_free, (void* data), (data))
TUNORAMA_FORWARD(mpvLibrary, , void, mpv_free_node_contents, (mpv_node * node), (node))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_set_option_string,
                 (mpv_handle * ctx, const char* name, const char* data), (ctx, name, data))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_command, (mpv_handle * ctx, const char** args),
                 (ctx, args))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_command_async,
                 (mpv_handle * ctx, uint64_t reply_userdata, const char** args), (ctx, reply_userdata, args))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_set_property_async,
                 (mpv_handle * ctx, uint64_t reply_userdata, const char* name, mpv_format format, void* data),
                 (ctx, reply_userdata, name, format, data))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_get_property_async,
                 (mpv_handle * ctx, uint64_t reply_userdata, const char* name, mpv_format format),
                 (ctx, reply_userdata, name, format))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_command_ret,
                 (mpv_handle * ctx, const char** args, mpv_node* result), (ctx, args, result))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_set_property,
                 (mpv_handle * ctx, const char* name, mpv_format format, void* data), (ctx, name, format, data))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_set_property_string,
                 (mpv_handle * ctx, const char* name, const char* data), (ctx, name, data))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_get_property,
                 (mpv_handle * ctx, const char* name, mpv_format format, void* data), (ctx, name, format, data))
TUNORAMA_FORWARD(mpvLibrary, nullptr, char*, mpv_get_property_string, (mpv_handle * ctx, const char* name),
                 (ctx, name))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_observe_property,
                 (mpv_handle * mpv, uint64_t reply_userdata, const char* name, mpv_format format),
                 (mpv, reply_userdata, name, format))
TUNORAMA_FORWARD(mpvLibrary, &noEvent, mpv_event*, mpv_wait_event, (mpv_handle * ctx, double timeout),
                 (ctx, timeout))
TUNORAMA_FORWARD(mpvLibrary, , void, mpv_set_wakeup_callback, (mpv_handle * ctx, void (*cb)(void* d), void* d),
                 (ctx, cb, d))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_stream_cb_add_ro,
                 (mpv_handle * ctx, const char* protocol, void* user_data, mpv_stream_cb_open_ro_fn open_fn),
                 (ctx, protocol, user_data, open_fn))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_render_context_create,
                 (mpv_render_context * *res, mpv_handle* mpv, mpv_render_param* params), (res, mpv, params))
TUNORAMA_FORWARD(mpvLibrary, , void, mpv_render_context_set_update_callback,
                 (mpv_render_context * ctx, mpv_render_update_fn callback, void* callback_ctx),
                 (ctx, callback, callback_ctx))
TUNORAMA_FORWARD(mpvLibrary, 0, uint64_t, mpv_render_context_update, (mpv_render_context * ctx), (ctx))
TUNORAMA_FORWARD(mpvLibrary, MPV_ERROR_UNINITIALIZED, int, mpv_render_context_render,
                 (mpv_render_context * ctx, mpv_render_param* params), (ctx, params))
TUNORAMA_FORWARD(mpvLibrary, , void, mpv_render_context_free, (mpv_render_context * ctx), (ctx))

// FluidSynth, for MIDI files.
TUNORAMA_FORWARD(fluidLibrary, nullptr, fluid_settings_t*, new_fluid_settings, (void), ())
TUNORAMA_FORWARD(fluidLibrary, , void, delete_fluid_settings, (fluid_settings_t * settings), (settings))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_settings_setint,
                 (fluid_settings_t * settings, const char* name, int val), (settings, name, val))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_settings_setnum,
                 (fluid_settings_t * settings, const char* name, double val), (settings, name, val))
TUNORAMA_FORWARD(fluidLibrary, nullptr, fluid_synth_t*, new_fluid_synth, (fluid_settings_t * settings), (settings))
TUNORAMA_FORWARD(fluidLibrary, , void, delete_fluid_synth, (fluid_synth_t * synth), (synth))
TUNORAMA_FORWARD(fluidLibrary, nullptr, fluid_log_function_t, fluid_set_log_function,
                 (int level, fluid_log_function_t fun, void* data), (level, fun, data))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_synth_sfload,
                 (fluid_synth_t * synth, const char* filename, int reset_presets), (synth, filename, reset_presets))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_synth_noteon, (fluid_synth_t * synth, int chan, int key, int vel),
                 (synth, chan, key, vel))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_synth_noteoff, (fluid_synth_t * synth, int chan, int key),
                 (synth, chan, key))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_synth_cc, (fluid_synth_t * synth, int chan, int ctrl, int val),
                 (synth, chan, ctrl, val))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_synth_sysex,
                 (fluid_synth_t * synth, const char* data, int len, char* response, int* response_len, int* handled,
                  int dryrun),
                 (synth, data, len, response, response_len, handled, dryrun))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_synth_pitch_bend, (fluid_synth_t * synth, int chan, int val),
                 (synth, chan, val))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_synth_program_change,
                 (fluid_synth_t * synth, int chan, int program), (synth, chan, program))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_synth_channel_pressure,
                 (fluid_synth_t * synth, int chan, int val), (synth, chan, val))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_synth_key_pressure,
                 (fluid_synth_t * synth, int chan, int key, int val), (synth, chan, key, val))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_synth_system_reset, (fluid_synth_t * synth), (synth))
TUNORAMA_FORWARD(fluidLibrary, FLUID_FAILED, int, fluid_synth_write_s16,
                 (fluid_synth_t * synth, int len, void* lout, int loff, int lincr, void* rout, int roff, int rincr),
                 (synth, len, lout, loff, lincr, rout, roff, rincr))

namespace tunorama {

bool preloadMpvLibrary() { return symbolOf(mpvLibrary, "mpv_create") != nullptr; }

}  // namespace tunorama
