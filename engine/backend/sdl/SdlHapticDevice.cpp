/*
 * Wraps the first SDL haptic device that can rumble and keeps the haptic subsystem running for as
 * long as the object lives.
 */
#include "engine/backend/sdl/SdlHapticDevice.h"

#include <SDL2/SDL.h>

namespace engine::sdl {

std::unique_ptr<SdlHapticDevice> SdlHapticDevice::openFirst() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            return std::unique_ptr<SdlHapticDevice>(new SdlHapticDevice(haptic));
        SDL_HapticClose(haptic);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

SdlHapticDevice::~SdlHapticDevice() {
    // The device must be closed before its subsystem quits. The quit balances the init in
    // openFirst(), as SDL counts the two per subsystem.
    SDL_HapticClose(static_cast<SDL_Haptic*>(device));
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHapticDevice::rumble(float strength, int milliseconds) {
    if (strength <= 0.f || milliseconds <= 0) return;
    SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device), strength, Uint32(milliseconds));
}

}  // namespace engine::sdl
