#pragma once

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace brix {

// SDL's runtime library, loaded when the sound is first wanted rather than by the dynamic
// loader at the start: SDL brings some fifty libraries (X11, Wayland, sound servers,
// sound-file codecs) that a terminal program never needs before its first picture, nor
// at all for --help. Only SDL's headers are used at build time, for its types and
// constants; the functions are looked up in the loaded library.
class SdlRuntime {
public:
    // The functions of SDL that this program calls.
    struct Api {
        decltype(&SDL_SetHint) set_hint = nullptr;
        decltype(&SDL_InitSubSystem) init_subsystem = nullptr;
        decltype(&SDL_QuitSubSystem) quit_subsystem = nullptr;
        decltype(&SDL_GetCurrentAudioDriver) current_audio_driver = nullptr;
        decltype(&SDL_OpenAudioDevice) open_audio_device = nullptr;
        decltype(&SDL_PauseAudioDevice) pause_audio_device = nullptr;
        decltype(&SDL_CloseAudioDevice) close_audio_device = nullptr;
        decltype(&SDL_TLSCleanup) tls_cleanup = nullptr;
        decltype(&SDL_Quit) quit = nullptr;
    };

    static constexpr const char* kLibrary = "libSDL2-2.0.so.0";

    explicit SdlRuntime(std::string library = kLibrary) : m_library(std::move(library)) {}
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;
    // The library stays loaded: threads it started may still be winding down.
    ~SdlRuntime() = default;

    // The process's one: SDL's state is the process's. Whoever may still call SDL holds a
    // share, so that it outlives the program's end (a sound server that hangs).
    static const std::shared_ptr<SdlRuntime>& shared();

    // A hint given to SDL as soon as it is loaded, before any part of it starts; at once
    // when it is loaded already.
    void set_hint(std::string name, std::string value);
    // Loads the library once; nothing when it is missing or lacks a function, and then
    // the sound is silent.
    const Api* load();
    bool loaded() const;
    // Shuts SDL down (freeing its hints too) if it was ever loaded. Only once nothing uses
    // it any more.
    void quit();

private:
    const std::string m_library;
    mutable std::mutex m_mutex;
    bool m_tried = false;
    bool m_loaded = false;
    Api m_api;
    std::vector<std::pair<std::string, std::string>> m_hints;
};

}  // namespace brix
