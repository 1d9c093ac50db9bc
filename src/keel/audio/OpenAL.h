#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace keel {

/// The audio library's functions that the device and its voices call, named as in the library. The library is
/// opened on the first call of `openAL()`, not by the loader at start: the first sound plays well after the first
/// frame, and the library takes a millisecond or more to load.
struct OpenAL {
    decltype(&::alBufferData)           alBufferData = nullptr;
    decltype(&::alDeleteBuffers)        alDeleteBuffers = nullptr;
    decltype(&::alDeleteSources)        alDeleteSources = nullptr;
    decltype(&::alGenBuffers)           alGenBuffers = nullptr;
    decltype(&::alGenSources)           alGenSources = nullptr;
    decltype(&::alGetError)             alGetError = nullptr;
    decltype(&::alGetSourcei)           alGetSourcei = nullptr;
    decltype(&::alSource3f)             alSource3f = nullptr;
    decltype(&::alSourcePlay)           alSourcePlay = nullptr;
    decltype(&::alSourceQueueBuffers)   alSourceQueueBuffers = nullptr;
    decltype(&::alSourceRewind)         alSourceRewind = nullptr;
    decltype(&::alSourceStop)           alSourceStop = nullptr;
    decltype(&::alSourceUnqueueBuffers) alSourceUnqueueBuffers = nullptr;
    decltype(&::alSourcef)              alSourcef = nullptr;
    decltype(&::alSourcei)              alSourcei = nullptr;
    decltype(&::alcCloseDevice)         alcCloseDevice = nullptr;
    decltype(&::alcCreateContext)       alcCreateContext = nullptr;
    decltype(&::alcDestroyContext)      alcDestroyContext = nullptr;
    decltype(&::alcGetCurrentContext)   alcGetCurrentContext = nullptr;
    decltype(&::alcGetProcAddress)      alcGetProcAddress = nullptr;
    decltype(&::alcGetString)           alcGetString = nullptr;
    decltype(&::alcMakeContextCurrent)  alcMakeContextCurrent = nullptr;
    decltype(&::alcOpenDevice)          alcOpenDevice = nullptr;
};

/// The loopback extension's functions: a device that mixes only when asked, into memory, instead of to a sound
/// card. Looked up on the first call through the library itself, as extensions are.
struct OpenALLoopback {
    LPALCLOOPBACKOPENDEVICESOFT      alcLoopbackOpenDeviceSOFT = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT alcIsRenderFormatSupportedSOFT = nullptr;
    LPALCRENDERSAMPLESSOFT           alcRenderSamplesSOFT = nullptr;
};

/// The functions, loaded on the first call; throws lang::Error when the library or one of them is missing.
const OpenAL& openAL();
/// The loopback functions, looked up on the first call; throws lang::Error when the library lacks them.
const OpenALLoopback& openALLoopback();

}  // namespace keel
