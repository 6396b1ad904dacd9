#include "media_player.h"

#include <SDL.h>

#include <cstring>
#include <dlfcn.h>
#include <optional>

namespace {

// SDL and the sound servers it links against are some fifty libraries that a session
// without sound never needs; they are loaded when the first voice is opened, which
// keeps them out of the program's start-up.
struct Sdl {
    void* library = nullptr;
#define PIMBOLA_SDL_FUNCTIONS(F)                                                            \
    F(InitSubSystem) F(QuitSubSystem) F(GetError) F(ClearError) F(OpenAudioDevice)          \
    F(CloseAudioDevice) F(PauseAudioDevice) F(QueueAudio) F(ClearQueuedAudio) F(RWFromFile) \
    F(LoadWAV_RW) F(FreeWAV) F(BuildAudioCVT) F(ConvertAudio) F(SetHint)
#define PIMBOLA_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
    PIMBOLA_SDL_FUNCTIONS(PIMBOLA_SDL_POINTER)
};

[[noreturn]] void fail(const char* text)
{
    throw EMCIDeviceError(text && *text ? text : "Unknown error code");
}

// Loaded once; a failure is reported and tried again on the next voice.
const Sdl& sdl()
{
    static std::optional<Sdl> loaded;
    if (loaded)
        return *loaded;
    Sdl s;
    s.library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!s.library)
        fail(dlerror());
#define PIMBOLA_SDL_RESOLVE(name)                                                               \
    s.name = reinterpret_cast<decltype(&SDL_##name)>(dlsym(s.library, "SDL_" #name));           \
    if (!s.name)                                                                                 \
        fail(dlerror());
    PIMBOLA_SDL_FUNCTIONS(PIMBOLA_SDL_RESOLVE)
    loaded = s;
    return *loaded;
}

// Every voice is converted once, when opened, to the one format the device runs at.
constexpr SDL_AudioSpec kDeviceSpec = {44100, AUDIO_S16SYS, 2, 0, 1024, 0, 0, nullptr, nullptr};

} // namespace

MediaPlayer::~MediaPlayer()
{
    if (device_) {
        sdl().CloseAudioDevice(device_); // a voice still sounding stops here
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void MediaPlayer::close()
{
    if (device_)
        sdl().ClearQueuedAudio(device_);
    samples_.clear();
    samples_.shrink_to_fit();
    open_ = false;
}

void MediaPlayer::openDevice()
{
    const Sdl& s = sdl();
    // SDL would otherwise take SIGINT and SIGTERM for its own event queue, which
    // nobody reads here: the program would no longer end when asked to.
    s.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    s.ClearError();
    if (s.InitSubSystem(SDL_INIT_AUDIO) != 0)
        fail(s.GetError());
    SDL_AudioSpec want = kDeviceSpec, have{};
    device_ = s.OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        const std::string text = s.GetError();
        s.QuitSubSystem(SDL_INIT_AUDIO);
        fail(text.c_str());
    }
    s.PauseAudioDevice(device_, 0); // plays silence while nothing is queued
}

void MediaPlayer::Open()
{
    close();
    if (!device_)
        openDevice();
    const Sdl& s = sdl();
    s.ClearError();
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!s.LoadWAV_RW(s.RWFromFile(FileName.toUtf8().constData(), "rb"), 1, &spec, &buffer, &length))
        fail(s.GetError());
    SDL_AudioCVT cvt{};
    if (s.BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, kDeviceSpec.format, kDeviceSpec.channels,
                        kDeviceSpec.freq) < 0) {
        s.FreeWAV(buffer);
        fail(s.GetError());
    }
    samples_.resize(std::size_t(length) * std::size_t(cvt.len_mult));
    std::memcpy(samples_.data(), buffer, length);
    s.FreeWAV(buffer);
    cvt.buf = samples_.data();
    cvt.len = int(length);
    if (cvt.needed && s.ConvertAudio(&cvt) != 0) {
        samples_.clear();
        fail(s.GetError());
    }
    samples_.resize(std::size_t(cvt.needed ? cvt.len_cvt : int(length)));
    open_ = true;
}

void MediaPlayer::Play()
{
    if (!open_)
        return;
    const Sdl& s = sdl();
    s.ClearQueuedAudio(device_); // from the beginning, cutting off what still sounds
    s.QueueAudio(device_, samples_.data(), Uint32(samples_.size()));
}
