#include "media_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

constexpr int kVoiceChannel = 0;

[[noreturn]] void fail(const char* text)
{
    throw EMCIDeviceError(text && *text ? text : "Unknown error code");
}

} // namespace

MediaPlayer::~MediaPlayer()
{
    close();
    if (deviceOpen_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void MediaPlayer::close()
{
    if (!chunk_)
        return;
    Mix_HaltChannel(kVoiceChannel); // a voice still sounding stops here
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
}

void MediaPlayer::Open()
{
    close();
    if (!deviceOpen_) {
        SDL_ClearError();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            fail(SDL_GetError());
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            const std::string text = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            fail(text.c_str());
        }
        deviceOpen_ = true;
    }
    SDL_ClearError();
    chunk_ = Mix_LoadWAV(FileName.toUtf8().constData());
    if (!chunk_)
        fail(Mix_GetError());
}

void MediaPlayer::Play()
{
    if (chunk_)
        Mix_PlayChannel(kVoiceChannel, chunk_, 0);
}
