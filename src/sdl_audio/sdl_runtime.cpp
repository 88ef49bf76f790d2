/*
 * Opens the SDL library at most once for each runtime object and fills a table of function
 * pointers, with one mutex guarding the state. Hints that come before the load wait in a list and
 * are passed on straight after it.
 */
#include "sdl_audio/sdl_runtime.h"

#include <dlfcn.h>

namespace brix {
namespace {

template <typename Function>
bool look_up(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool look_up_all(void* library, SdlRuntime::Api& api) {
    // The chain stops at the first missing name and leaves the later pointers null, so a partly
    // filled table must not be used.
    return look_up(library, "SDL_SetHint", api.set_hint) &&
           look_up(library, "SDL_InitSubSystem", api.init_subsystem) &&
           look_up(library, "SDL_QuitSubSystem", api.quit_subsystem) &&
           look_up(library, "SDL_GetCurrentAudioDriver", api.current_audio_driver) &&
           look_up(library, "SDL_OpenAudioDevice", api.open_audio_device) &&
           look_up(library, "SDL_PauseAudioDevice", api.pause_audio_device) &&
           look_up(library, "SDL_CloseAudioDevice", api.close_audio_device) &&
           look_up(library, "SDL_TLSCleanup", api.tls_cleanup) &&
           look_up(library, "SDL_Quit", api.quit);
}

}  // namespace

const std::shared_ptr<SdlRuntime>& SdlRuntime::shared() {
    static const std::shared_ptr<SdlRuntime> runtime = std::make_shared<SdlRuntime>();
    return runtime;
}

void SdlRuntime::set_hint(std::string name, std::string value) {
    const std::lock_guard lock(m_mutex);
    if (m_loaded) {
        m_api.set_hint(name.c_str(), value.c_str());
    } else {
        m_hints.emplace_back(std::move(name), std::move(value));
    }
}

const SdlRuntime::Api* SdlRuntime::load() {
    const std::lock_guard lock(m_mutex);
    if (!m_tried) {
        // Marked before the attempt, so a failed load is not repeated: later calls return null at
        // once.
        m_tried = true;
        // Local: SDL's names stay out of the way of the program's own.
        void* library = dlopen(m_library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr) {
            // Filled locally first, so m_api changes only when every function was found.
            Api api;
            if (look_up_all(library, api)) {
                m_api = api;
                m_loaded = true;
                for (const auto& [name, value] : m_hints)
                    m_api.set_hint(name.c_str(), value.c_str());
            } else {
                dlclose(library);
            }
        }
    }
    // The pointer leads into this object, so a caller must keep the runtime alive while using it.
    return m_loaded ? &m_api : nullptr;
}

bool SdlRuntime::loaded() const {
    const std::lock_guard lock(m_mutex);
    return m_loaded;
}

void SdlRuntime::quit() {
    const std::lock_guard lock(m_mutex);
    if (m_loaded) m_api.quit();
}

}  // namespace brix
