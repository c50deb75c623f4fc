// SDL2's audio functions, from its shared library loaded when the first sound
// is to be played: a program that plays nothing never maps SDL2 and the many
// libraries it brings, and a machine without it (or with a broken one) is
// silent instead of failing to start.
#pragma once

#include <SDL.h>

namespace con::terminal {

// The shared library's name; CONSOLE_SDL_LIBRARY names another file.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

struct SdlAudio {
    int (*InitSubSystem)(Uint32 flags);
    void (*QuitSubSystem)(Uint32 flags);
    SDL_AudioDeviceID (*OpenAudioDevice)(const char* device, int iscapture,
                                         const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                         int allowed_changes);
    void (*CloseAudioDevice)(SDL_AudioDeviceID dev);
    int (*QueueAudio)(SDL_AudioDeviceID dev, const void* data, Uint32 len);
    Uint32 (*GetQueuedAudioSize)(SDL_AudioDeviceID dev);
    Uint32 (*DequeueAudio)(SDL_AudioDeviceID dev, void* data, Uint32 len);
    void (*ClearQueuedAudio)(SDL_AudioDeviceID dev);
    void (*PauseAudioDevice)(SDL_AudioDeviceID dev, int pause_on);
    void (*LogSetOutputFunction)(SDL_LogOutputFunction callback, void* userdata);
    SDL_bool (*SetHint)(const char* name, const char* value);
};

// The functions, looked up once on the first call; nothing when the library
// is missing or lacks one of them (the program is then silent).
const SdlAudio* sdl_audio();

}  // namespace con::terminal
